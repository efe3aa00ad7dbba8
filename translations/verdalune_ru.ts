<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>Dialogs</name>
    <message>
        <location filename="../src/workbench/dialogs.cpp" line="+21"/>
        <source>Classes and games (*.class *.jar);;Class files (*.class);;Games (*.jar)</source>
        <translation>Классы и игры (*.class *.jar);;Файлы классов (*.class);;Игры (*.jar)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Class files (*.class)</source>
        <translation>Файлы классов (*.class)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Games (*.jar)</source>
        <translation>Игры (*.jar)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PO catalogs (*.po *.pot)</source>
        <translation>Каталоги PO (*.po *.pot)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PO catalogs (*.po)</source>
        <translation>Каталоги PO (*.po)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PO templates (*.pot)</source>
        <translation>Шаблоны PO (*.pot)</translation>
    </message>
    <message>
        <location line="+103"/>
        <source>Target Language</source>
        <translation>Язык перевода</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Translate the game into:</source>
        <translation>Переводить игру на язык:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>&amp;Go To</source>
        <translation>&amp;Перейти</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <location filename="../src/workbench/help_text.cpp" line="+7"/>
        <source>  &lt;&lt;Verdalune&gt;&gt; A short guide</source>
        <translation>  &lt;&lt;Verdalune&gt;&gt; Краткое описание</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1. Open the game&apos;s jar file with File-&gt;Open (or drop it on the window). The list on the left shows the strings of all the game&apos;s classes; nothing needs unpacking. A folder of classes can be opened with File-&gt;Open Folder.</source>
        <translation>1. Откройте jar-файл игры через меню Файл-&gt;Открыть (или перетащите его в окно). Слева появится список строк всех классов игры; распаковывать ничего не нужно. Папку с классами можно открыть через Файл-&gt;Открыть папку.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>2. Choose the strings in the list on the left one by one and translate each in the lower right pane. The upper pane shows the original text.</source>
        <translation>2. Выбирайте поочерёдно строки из списка слева и переводите их в окошке справа внизу. В верхнем окошке выводится исходный текст.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>3. [Tab] moves between the translation pane and the list; [Ctrl+Enter] stores the translation and goes on to the next untranslated string.</source>
        <translation>3. Для перехода между окошком перевода и списком используйте клавишу [Tab]; [Ctrl+Enter] сохраняет перевод и переходит к следующей непереведённой строке.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>4. Translated strings are shown green in the list; the filter above the list (Ctrl+F) finds strings by their text.</source>
        <translation>4. Переведённые строки помечаются в списке зелёным цветом; фильтр над списком (Ctrl+F) находит строки по тексту.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>5. The translations are kept beside the game, in the Game.rus folder, and are not lost between sessions. On closing, the program asks whether to save the Russian strings.</source>
        <translation>5. Переводы хранятся рядом с игрой, в папке Game.rus, и не теряются между сеансами. При закрытии программа спросит, нужно ли сохранить русские строки.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>6. File-&gt;Save writes the translated game beside the original: Game_ru.jar (and Game_ru.jad, if there is one). The original jar is not changed.</source>
        <translation>6. Меню Файл-&gt;Сохранить записывает переведённую игру рядом с исходной: Game_ru.jar (и Game_ru.jad, если он есть). Исходный jar не меняется.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>7. File-&gt;Save As... saves the translated game under another name or in another folder.</source>
        <translation>7. Меню Файл-&gt;Сохранить как... сохраняет переведённую игру под другим именем или в другую папку.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>8. Copy Game_ru.jar (and Game_ru.jad) to a phone or an emulator and check the translation.</source>
        <translation>8. Скопируйте Game_ru.jar (и Game_ru.jad) в телефон или эмулятор и проверьте перевод.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>9. The program has seen little testing and so is in beta. It is entirely free, but comes as is.</source>
        <translation>9. Программа мало протестирована и поэтому остаётся бета-версией. Она совершенно бесплатна, но поставляется «как есть».</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A. Send all questions and remarks to the forum: %1</source>
        <translation>A. Все вопросы и замечания пишите в форум: %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>About %1</source>
        <translation>О программе %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Written for the fan translators of Java mobile games</source>
        <translation>Написана для переводчиков-любителей мобильных игр на Java</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Translates the string literals of Java class files</source>
        <translation>Переводит строки в файлах классов Java</translation>
    </message>
</context>
<context>
    <name>LiteralListPanel</name>
    <message>
        <location filename="../src/workbench/literal_list_panel.cpp" line="+33"/>
        <source>Filter (Ctrl+F)</source>
        <translation>Фильтр (Ctrl+F)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Untranslated only</source>
        <translation>Только непереведённые</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hide technical and debug</source>
        <translation>Скрыть служебные и отладочные</translation>
    </message>
</context>
<context>
    <name>LiteralTable</name>
    <message>
        <location filename="../src/workbench/literal_table.cpp" line="+118"/>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Translation</source>
        <translation>Перевод</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>%1 to review</source>
        <translation>%1 на проверку</translation>
    </message>
</context>
<context>
    <name>StringItemDelegate</name>
    <message>
        <location filename="../src/workbench/string_item_delegate.cpp" line="+117"/>
        <source>no %1</source>
        <translation>нет %1</translation>
    </message>
</context>
<context>
    <name>StringListModel</name>
    <message>
        <location filename="../src/workbench/string_list_model.cpp" line="+24"/>
        <source>font map</source>
        <translation>карта шрифта</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 in “%2”</source>
        <translation>%1 в «%2»</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The translation is %1 times as long as the source (%2 characters wide against %3).</source>
        <translation>Перевод длиннее исходного текста в %1 раза (ширина в знаках: %2 против %3).</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The game&apos;s font has no %1</source>
        <translation>В шрифте игры нет %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>also in 1 place</source>
        <translation>ещё в 1 месте</translation>
    </message>
    <message numerus="yes">
        <location line="+0"/>
        <source>also in %n places</source>
        <translation>
            <numerusform>ещё в %n месте</numerusform>
            <numerusform>ещё в %n местах</numerusform>
            <numerusform>ещё в %n местах</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>text</source>
        <translation>текст</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>technical</source>
        <translation>служебная</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>debug</source>
        <translation>отладочная</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>untranslated</source>
        <translation>без перевода</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>needs review</source>
        <translation>требует проверки</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>done</source>
        <translation>готово</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>uses unknown: %1</source>
        <translation>использование неизвестно: %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Not translated</source>
        <translation>Не переведена</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Needs review</source>
        <translation>Требует проверки</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 (marked; found %2)</source>
        <translation>%1 (помечена вручную; найдено: %2)</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <location filename="../src/workbench/copy_translation.cpp" line="+18"/>
        <source>The chosen literal has no translation to give its copies</source>
        <translation>У выбранной строки нет перевода, который можно отдать её копиям</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>No untranslated copies to translate</source>
        <translation>Непереведённых копий нет</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Translate Copies</source>
        <translation>Перевод копий</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Translated 1 copy</source>
        <translation>Переведена 1 копия</translation>
    </message>
    <message numerus="yes">
        <location line="+0"/>
        <source>Translated %n copies</source>
        <translation>
            <numerusform>Переведена %n копия</numerusform>
            <numerusform>Переведены %n копии</numerusform>
            <numerusform>Переведено %n копий</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/workbench/file_commands.cpp" line="+49"/>
        <source>Side file read as UTF-8</source>
        <translation>Файл переводов прочитан как UTF-8</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n side files read as UTF-8</source>
        <translation>
            <numerusform>%n файл переводов прочитан как UTF-8</numerusform>
            <numerusform>%n файла переводов прочитаны как UTF-8</numerusform>
            <numerusform>%n файлов переводов прочитаны как UTF-8</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n side file(s) without a [data] section</source>
        <translation>
            <numerusform>%n файл переводов без раздела [data]</numerusform>
            <numerusform>%n файла переводов без раздела [data]</numerusform>
            <numerusform>%n файлов переводов без раздела [data]</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n keys of the side file were not used</source>
        <translation>
            <numerusform>%n ключ файла переводов не использован</numerusform>
            <numerusform>%n ключа файла переводов не использованы</numerusform>
            <numerusform>%n ключей файла переводов не использованы</numerusform>
        </translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Saved %1 (written in place: its folder takes no new files)</source>
        <translation>Сохранено: %1 (записано на месте: в его папке нельзя создавать файлы)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Saved %1</source>
        <translation>Сохранено: %1</translation>
    </message>
    <message numerus="yes">
        <location line="+19"/>
        <source>Exported %n messages to %1</source>
        <translation>
            <numerusform>Экспортировано %n сообщение в %1</numerusform>
            <numerusform>Экспортировано %n сообщения в %1</numerusform>
            <numerusform>Экспортировано %n сообщений в %1</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>1 literal left out, whose text a catalog cannot carry exactly: %1</source>
        <translation>1 строка пропущена, так как каталог не может точно передать её текст: %1</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n literals left out, whose text a catalog cannot carry exactly: %1</source>
        <translation>
            <numerusform>%n строка пропущена, так как каталог не может точно передать её текст: %1</numerusform>
            <numerusform>%n строки пропущены, так как каталог не может точно передать их текст: %1</numerusform>
            <numerusform>%n строк пропущено, так как каталог не может точно передать их текст: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+12"/>
        <source>and %n more</source>
        <translation>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>Applied %n translations.</source>
        <translation>
            <numerusform>Применён %n перевод.</numerusform>
            <numerusform>Применено %n перевода.</numerusform>
            <numerusform>Применено %n переводов.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n of them were fuzzy and need review.</source>
        <translation>
            <numerusform>%n из них неточный и требует проверки.</numerusform>
            <numerusform>%n из них неточные и требуют проверки.</numerusform>
            <numerusform>%n из них неточные и требуют проверки.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Skipped %n fuzzy messages.</source>
        <translation>
            <numerusform>Пропущено %n неточное сообщение.</numerusform>
            <numerusform>Пропущено %n неточных сообщения.</numerusform>
            <numerusform>Пропущено %n неточных сообщений.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>Skipped %n untranslated messages.</source>
        <translation>
            <numerusform>Пропущено %n непереведённое сообщение.</numerusform>
            <numerusform>Пропущено %n непереведённых сообщения.</numerusform>
            <numerusform>Пропущено %n непереведённых сообщений.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>Not applied, %n messages whose literal is no longer in the game as they say:</source>
        <translation>
            <numerusform>Не применено %n сообщение, строки которого уже нет в игре в указанном виде:</numerusform>
            <numerusform>Не применено %n сообщения, строк которых уже нет в игре в указанном виде:</numerusform>
            <numerusform>Не применено %n сообщений, строк которых уже нет в игре в указанном виде:</numerusform>
        </translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Opening %1</source>
        <translation>Открытие %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+150"/>
        <location line="+23"/>
        <location line="+69"/>
        <location line="+15"/>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <location line="-235"/>
        <location line="+1"/>
        <source>Take Translations</source>
        <translation>Взять переводы</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1; %2.
%3; %4.</source>
        <comment>the four counts of a take</comment>
        <translation>%1; %2.
%3; %4.</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Carried %n translations</source>
        <translation>
            <numerusform>Перенесён %n перевод</numerusform>
            <numerusform>Перенесено %n перевода</numerusform>
            <numerusform>Перенесено %n переводов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n more to review</source>
        <translation>
            <numerusform>ещё %n на проверку</numerusform>
            <numerusform>ещё %n на проверку</numerusform>
            <numerusform>ещё %n на проверку</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n texts have no translation there</source>
        <translation>
            <numerusform>для %n текста там нет перевода</numerusform>
            <numerusform>для %n текстов там нет перевода</numerusform>
            <numerusform>для %n текстов там нет перевода</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n translations there have no text here</source>
        <translation>
            <numerusform>%n перевод оттуда не нашёл здесь своего текста</numerusform>
            <numerusform>%n перевода оттуда не нашли здесь своего текста</numerusform>
            <numerusform>%n переводов оттуда не нашли здесь своего текста</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+4"/>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Some classes could not be opened:</source>
        <translation>Некоторые классы не удалось открыть:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Where is no strings in file</source>
        <translation>В файле нет строк</translation>
    </message>
    <message>
        <location line="+39"/>
        <location line="+100"/>
        <source>Save</source>
        <translation>Сохранение</translation>
    </message>
    <message>
        <location line="-100"/>
        <source>Save Russian Text?</source>
        <translation>Сохранить русский текст?</translation>
    </message>
    <message>
        <location line="+99"/>
        <source>Change the game&apos;s charset to UTF-8 and save?</source>
        <translation>Сменить кодировку игры на UTF-8 и сохранить?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Change Charset to UTF-8</source>
        <translation>Смена кодировки на UTF-8</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Open Recent</source>
        <translation>Недавние файлы</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is no longer there; it is taken off the list.</source>
        <translation>%1 больше нет на месте; он убран из списка.</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>%1 holds translations into %2, and this game is translated into %3. Nothing was imported; File &gt; Target Language... gives the game another language.</source>
        <translation>В %1 переводы на язык %2, а эта игра переводится на язык %3. Ничего не импортировано; другой язык игре задаётся в меню Файл &gt; Язык перевода...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Nothing was imported.</source>
        <translation>Ничего не импортировано.</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n translations are too long for a class file:</source>
        <translation>
            <numerusform>%n перевод слишком длинен для файла класса:</numerusform>
            <numerusform>%n перевода слишком длинны для файла класса:</numerusform>
            <numerusform>%n переводов слишком длинны для файла класса:</numerusform>
        </translation>
    </message>
    <message>
        <location line="-10"/>
        <location line="+12"/>
        <location line="+3"/>
        <location line="+2"/>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <location filename="../src/workbench/kind_marking.cpp" line="+7"/>
        <source>Kind As Found</source>
        <translation>Вид как найдено</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark As %1</source>
        <translation>Изменить вид: %1</translation>
    </message>
    <message>
        <location filename="../src/workbench/main_window.cpp" line="+113"/>
        <source>&amp;Open Class File...</source>
        <translation>&amp;Открыть файл класса...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Open &amp;Folder...</source>
        <translation>Открыть &amp;папку...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save &amp;As...</source>
        <translation>Сохранить &amp;как...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Export...</source>
        <translation>&amp;Экспорт...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Import...</source>
        <translation>&amp;Импорт...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Take Translations From...</source>
        <translation>&amp;Взять переводы из...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Target &amp;Language...</source>
        <translation>&amp;Язык перевода...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Language &amp;Files...</source>
        <translation>&amp;Файлы языков...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Close Class File</source>
        <translation>&amp;Закрыть файл класса</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Find...</source>
        <translation>&amp;Найти...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Confirm Translation</source>
        <translation>По&amp;дтвердить перевод</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Use Suggestion &amp;1</source>
        <translation>Взять подсказку &amp;1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Use Suggestion &amp;2</source>
        <translation>Взять подсказку &amp;2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Use Suggestion &amp;3</source>
        <translation>Взять подсказку &amp;3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Next Untranslated</source>
        <translation>С&amp;ледующая непереведённая</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Previous Untranslated</source>
        <translation>Пр&amp;едыдущая непереведённая</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Text</source>
        <translation>&amp;Текст</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>T&amp;echnical</source>
        <translation>&amp;Служебная</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Unknown</source>
        <translation>&amp;Неизвестно</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Debug</source>
        <translation>&amp;Отладочная</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>As &amp;Found</source>
        <translation>&amp;Как найдено</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Translate &amp;Copies</source>
        <translation>Перевести &amp;копии</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check &amp;Translations...</source>
        <translation>Проверить пере&amp;воды...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Group by Class</source>
        <translation>&amp;Группировать по классам</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Translations &amp;Not Applied...</source>
        <translation>&amp;Неприменённые переводы...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Game &amp;Contents...</source>
        <translation>Со&amp;держимое игры...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Add Letters</source>
        <translation>&amp;Добавить буквы</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;About ...</source>
        <translation>&amp;О программе...</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Open &amp;Recent</source>
        <translation>&amp;Недавние файлы</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&amp;Mark As</source>
        <translation>По&amp;метить как</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>F&amp;ont</source>
        <translation>&amp;Шрифт</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>  &amp;?  </source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <location filename="../src/workbench/not_applied.cpp" line="+32"/>
        <source>1 translation was made for another text and was not applied</source>
        <translation>1 перевод сделан для другого текста и не применён</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n translations were made for other texts and were not applied</source>
        <translation>
            <numerusform>%n перевод сделан для другого текста и не применён</numerusform>
            <numerusform>%n перевода сделаны для других текстов и не применены</numerusform>
            <numerusform>%n переводов сделаны для других текстов и не применены</numerusform>
        </translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Translations Not Applied</source>
        <translation>Неприменённые переводы</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Class</source>
        <translation>Класс</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Line</source>
        <translation>Строка файла</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Made for</source>
        <translation>Сделан для</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Text now</source>
        <translation>Текст сейчас</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../src/workbench/string_editing.cpp" line="+80"/>
        <source>Translation</source>
        <translation>Перевод</translation>
    </message>
    <message>
        <location filename="../src/workbench/progress_status.cpp" line="+14"/>
        <source>%1 done, %2 to review, %3 untranslated</source>
        <translation>готово: %1, на проверку: %2, без перевода: %3</translation>
    </message>
    <message>
        <location filename="../src/workbench/string_editing.cpp" line="-31"/>
        <source>read-only: %1</source>
        <translation>только чтение: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>in place: %1</source>
        <translation>на месте: %1</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Windows-1251 cannot hold this translation as typed: the side file of %1 will be saved in UTF-8</source>
        <translation>Этот перевод нельзя записать в Windows-1251 как есть: файл переводов %1 будет сохранён в UTF-8</translation>
    </message>
    <message>
        <location filename="../src/workbench/translation_check.cpp" line="+24"/>
        <source>Check Translations</source>
        <translation>Проверка переводов</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No findings.</source>
        <translation>Замечаний нет.</translation>
    </message>
    <message>
        <location filename="../src/workbench/translation_memory_use.cpp" line="+30"/>
        <source>The translation memory cannot be used: %1</source>
        <translation>Память переводов недоступна: %1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The translation memory did not take the translations saved: %1</source>
        <translation>Память переводов не приняла сохранённые переводы: %1</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Use Suggestion</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <location filename="../src/workbench/untranslated_navigation.cpp" line="+26"/>
        <source>Confirm Translation</source>
        <translation>Подтверждение перевода</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Confirm Translations</source>
        <translation>Подтверждение переводов</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>No untranslated literal or translation to review below</source>
        <translation>Ниже нет ни непереведённых строк, ни переводов на проверку</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No untranslated literal or translation to review above</source>
        <translation>Выше нет ни непереведённых строк, ни переводов на проверку</translation>
    </message>
    <message>
        <location filename="../src/workbench/target_language_choice.cpp" line="+18"/>
        <source>Target Language</source>
        <translation>Язык перевода</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;%1&quot; is not a language tag, such as ru, de or pt-BR.</source>
        <translation>«%1» — не код языка; код выглядит так: ru, de или pt-BR.</translation>
    </message>
    <message>
        <location filename="../src/workbench/game_contents_view.cpp" line="+11"/>
        <source>classes</source>
        <translation>классы</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>text</source>
        <translation>текст</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>read-only text</source>
        <translation>текст только для чтения</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>binary without text</source>
        <translation>данные без текста</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>image</source>
        <translation>изображение</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>sound</source>
        <translation>звук</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>font</source>
        <translation>шрифт</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>other</source>
        <translation>прочее</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>code</source>
        <translation>код</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a name in data</source>
        <translation>имя в данных</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>shape</source>
        <translation>форма</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Game Contents: %1 of %2 text strings can be translated</source>
        <translation>Содержимое игры: переводимо строк — %1 из %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Entry</source>
        <translation>Файл</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>What it is</source>
        <translation>Что это</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Units</source>
        <translation>Строк</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>To translate</source>
        <translation>К переводу</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Found by</source>
        <translation>Найдено по</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Why</source>
        <translation>Почему</translation>
    </message>
    <message>
        <location filename="../src/workbench/language_files_choice.cpp" line="+22"/>
        <source>Translate each language&apos;s file where it stands</source>
        <translation>Переводить файл каждого языка на его месте</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add %1 as a new language, leaving the game&apos;s own as they are</source>
        <translation>Добавить %1 как новый язык, оставив языки игры как есть</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Write the translation over %1 (%2)</source>
        <translation>Записать перевод поверх языка %1 (%2)</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+10"/>
        <location line="+3"/>
        <source>Language Files</source>
        <translation>Файлы языков</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>The game keeps its texts in one language only.</source>
        <translation>Тексты игры есть только на одном языке.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>into %1</source>
        <translation>в %1</translation>
    </message>
    <message>
        <location filename="../src/workbench/game_font_preview.cpp" line="+63"/>
        <source>The game&apos;s font already draws every letter the translations need</source>
        <translation>Шрифт игры уже рисует все буквы, нужные переводам</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+4"/>
        <location filename="../src/workbench/string_editing.cpp" line="+20"/>
        <location line="+7"/>
        <source>Add Letters</source>
        <translation>Добавить буквы</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Added to the game&apos;s font: %1</source>
        <translation>Добавлены в шрифт игры: %1</translation>
    </message>
</context>
<context>
    <name>TranslationEditor</name>
    <message>
        <location filename="../src/workbench/translation_editor.cpp" line="+92"/>
        <source>Line breaks: %1</source>
        <translation>Концы строк: %1</translation>
    </message>
</context>
</TS>
