#include "workbench/help_text.h"

QStringList HelpLines() {
  return {
      QStringLiteral("  <<Verdalune>> Краткое описание"),
      QStringLiteral("1. Откройте jar-файл игры через меню File->Open (или перетащите его в окно). Слева "
                     "появится список строк всех классов игры; распаковывать ничего не нужно. Папку с классами "
                     "можно открыть через File->Open Folder."),
      QStringLiteral("2. Выбирайте поочерёдно строки из списка слева, и переводите в окошке справа-внизу. В "
                     "верхнем окошке выводится исходный текст."),
      QStringLiteral("3. Для удобства перемещения от окна с переводом к списку используйте клавишу [Tab]; "
                     "[Ctrl+Enter] сохраняет перевод и переходит к следующей непереведённой строке."),
      QStringLiteral("4. Переведенные строки помечаются в списке зеленым цветом; фильтр над списком (Ctrl+F) "
                     "находит строки по тексту."),
      QStringLiteral("5. Переводы хранятся рядом с игрой, в папке Game.rus, и не теряются между сеансами. При "
                     "закрытии программа спросит, нужно ли сохранить русские строки."),
      QStringLiteral("6. Меню File->Save записывает переведённую игру рядом с исходной: Game_ru.jar (и Game_ru.jad, "
                     "если он есть). Исходный jar не меняется."),
      QStringLiteral("7. Меню File->Save As... сохраняет переведённую игру под другим именем или в другую папку."),
      QStringLiteral("8. Скопируйте Game_ru.jar (и Game_ru.jad) в телефон или эмулятор и проверьте перевод."),
      QStringLiteral("9. Программа плохо протестирована, соответственно находится в состоянии beta. Абсолютно "
                     "free, но поставляется As Is"),
      QStringLiteral("A. Все вопросы и замечания пишите в форум: ") + product::Forum,
  };
}

QString AboutCaption() { return QStringLiteral("About ") + product::Name; }

QString AboutText() {
  return product::Name + QStringLiteral("  -  v1.1   \n") +
         QStringLiteral("Written for the fan translators of Java mobile games\n") + product::Site;
}

QString VersionLine() { return product::Name + QStringLiteral(" v1.1"); }

QString PurposeLine() { return QStringLiteral("Translates the string literals of Java class files"); }
