#pragma once

#include <QString>
#include <QStringList>

namespace product {
inline const QString Name = QStringLiteral("Verdalune");
inline const QString Site = QStringLiteral("https://verdalune.example.org");
inline const QString Forum = QStringLiteral("https://verdalune.example.org/forum");
}  // namespace product

// The eleven lines the upper pane shows when the window first appears.
QStringList HelpLines();

QString AboutCaption();
QString AboutText();

// The plain information lines at the end of the "?" menu.
QString VersionLine();
QString PurposeLine();
