/*
 * Supplies the help, about and information texts, each passed through Qt's translation under the
 * "HelpText" context. The guide lines are kept untranslated in a constant array, marked with
 * QT_TRANSLATE_NOOP only so that extraction tools find them, and are translated when HelpLines
 * runs, so the translator installed at that moment applies. The product name, site and forum come
 * from the header's constants and are put in with arg after translation, so a translated line must
 * keep its %1.
 */
#include "workbench/help_text.h"

#include <QCoreApplication>

namespace {
// The order matters: HelpLines fills the last entry's %1 with the forum, so the line holding the
// placeholder must stay last.
constexpr const char* kHelpLines[] = {
    QT_TRANSLATE_NOOP("HelpText", "  <<Verdalune>> A short guide"),
    QT_TRANSLATE_NOOP("HelpText",
                      "1. Open the game's jar file with File->Open (or drop it on the window). The list on the left "
                      "shows the strings of all the game's classes; nothing needs unpacking. A folder of classes "
                      "can be opened with File->Open Folder."),
    QT_TRANSLATE_NOOP("HelpText",
                      "2. Choose the strings in the list on the left one by one and translate each in the lower "
                      "right pane. The upper pane shows the original text."),
    QT_TRANSLATE_NOOP("HelpText",
                      "3. [Tab] moves between the translation pane and the list; [Ctrl+Enter] stores the "
                      "translation and goes on to the next untranslated string."),
    QT_TRANSLATE_NOOP("HelpText",
                      "4. Translated strings are shown green in the list; the filter above the list (Ctrl+F) finds "
                      "strings by their text."),
    QT_TRANSLATE_NOOP("HelpText",
                      "5. The translations are kept beside the game, in the Game.rus folder, and are not lost "
                      "between sessions. On closing, the program asks whether to save the Russian strings."),
    QT_TRANSLATE_NOOP("HelpText",
                      "6. File->Save writes the translated game beside the original: Game_ru.jar (and Game_ru.jad, "
                      "if there is one). The original jar is not changed."),
    QT_TRANSLATE_NOOP("HelpText",
                      "7. File->Save As... saves the translated game under another name or in another folder."),
    QT_TRANSLATE_NOOP("HelpText",
                      "8. Copy Game_ru.jar (and Game_ru.jad) to a phone or an emulator and check the translation."),
    QT_TRANSLATE_NOOP("HelpText",
                      "9. The program has seen little testing and so is in beta. It is entirely free, but comes "
                      "as is."),
    QT_TRANSLATE_NOOP("HelpText", "A. Send all questions and remarks to the forum: %1"),
};
}  // namespace

// The last line names the forum.
QStringList HelpLines() {
  QStringList lines;
  // The context passed here must match the one given to QT_TRANSLATE_NOOP above, or the lookup
  // finds no translation and the English text is returned.
  for (const char* line : kHelpLines) lines << QCoreApplication::translate("HelpText", line);
  // Filled after translation, so the translator's text decides where the forum appears.
  lines.last() = lines.last().arg(product::Forum);
  return lines;
}

QString AboutCaption() { return QCoreApplication::translate("HelpText", "About %1").arg(product::Name); }

QString AboutText() {
  // The version text is written here and again in VersionLine, so both need changing together.
  return product::Name + QStringLiteral("  -  v1.1   \n") +
         QCoreApplication::translate("HelpText", "Written for the fan translators of Java mobile games") + u'\n' +
         product::Site;
}

QString VersionLine() { return product::Name + QStringLiteral(" v1.1"); }

QString PurposeLine() {
  return QCoreApplication::translate("HelpText", "Translates the string literals of Java class files");
}
