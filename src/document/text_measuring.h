#pragma once

class ClassFile;

// Whether the class's code measures texts in a font: it names Font.stringWidth, substringWidth or
// charsWidth of javax.microedition.lcdui, or java.awt.FontMetrics.stringWidth. A game that does
// wraps or cuts its texts to the room it has, so a long translation changes how they show.
bool MeasuresText(const ClassFile& cls);
