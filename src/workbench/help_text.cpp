#include "workbench/help_text.h"

QStringList HelpLines() {
  return {
      QStringLiteral("  <<Verdalune>> Краткое описание"),
      QStringLiteral("1. Распакуйте все классы(*.class) из jar-файла игрушки с помощью WinRAR(или любого другого "
                     "архиватора)."),
      QStringLiteral("2. Открывайте с помощью этой программы поочерёдно распакованные файлы, пока слева не "
                     "появится список строк, в них содержащихся. Если в классе нет текста, программа об этом "
                     "сообщит."),
      QStringLiteral("3. Выбирайте поочерёдно строки из списка слева, и переводите в окошке справа-внизу. В "
                     "верхнем окошке выводится английский текст."),
      QStringLiteral("4. Для удобства перемещения от окна с переводом к списку используйте клавишу [Tab]."),
      QStringLiteral("5. Переведенные строки помечаются в списке зеленым цветом."),
      QStringLiteral("6. При закрытии программы или класса, программа спросит, нужно ли сохранить русские "
                     "строки. Лучше ответить да, если не хотите потерять результат."),
      QStringLiteral("7. Чтобы сгенерировать новый *.class файл с уже переведенными строками, используйте меню "
                     "File->Save."),
      QStringLiteral("8. Меню File->Save As... сохраняет новый класс под другим именем."),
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
