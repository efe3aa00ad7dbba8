#pragma once

#include <QString>
#include <QStringView>

// A text as one line of the list shows it, with nothing in it invisible: each line break shows
// its kind, LF as ↵, CR LF as ␍↵ and a lone CR as ␍; a tab →, any other control character its picture (␀, ␛, ...), and spaces
// at either end of a line ·, since those are what a translation must keep and a glance misses.
QString VisibleText(QStringView text);
