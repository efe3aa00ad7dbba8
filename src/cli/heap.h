#pragma once

// Prepares the heap for a command that builds tens of megabytes of lists once and then exits.
void PrepareBatchHeap();
