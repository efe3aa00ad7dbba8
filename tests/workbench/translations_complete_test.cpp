// The committed translations are complete and current: lupdate run on today's sources finds no
// text without a finished translation and no translation for a text that is gone; every
// translation keeps its placeholders and, where the text has one, a keyboard letter.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
struct Message {
  // True for numerus="yes". Then forms holds each numerusform; otherwise it holds the single
  // translation text.
  bool numerus = false;
  // Cleared when the translation element carries a type attribute, such as unfinished.
  bool finished = true;
  QStringList forms;
};

// By context, source text and comment.
using Messages = QMap<QString, Message>;

// For context "Form", source "Open" and no comment, the key is "Form | Open". With comment "menu"
// it is "Form | Open | menu".
QString Key(const QString& context, const QString& source, const QString& comment) {
  return context + QStringLiteral(" | ") + source + (comment.isEmpty() ? QString() : QStringLiteral(" | ") + comment);
}

// Text before the error, when the file cannot be read.
Messages ReadTs(const QString& path, QString& error) {
  Messages messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("cannot read ") + path;
    return messages;
  }
  QXmlStreamReader xml(&file);
  // Context is set by each name element and kept across the messages that follow it, until the
  // next one.
  QString context, source, comment;
  Message message;
  while (!xml.atEnd()) {
    xml.readNext();
    const QStringView name = xml.name();
    if (xml.isStartElement()) {
      if (name == u"name") context = xml.readElementText();
      if (name == u"message") {
        // Reset at each message start, so forms and the finished state never carry over from the
        // message before.
        message = Message{};
        message.numerus = xml.attributes().value(QStringLiteral("numerus")) == u"yes";
        source.clear();
        comment.clear();
      }
      if (name == u"source") source = xml.readElementText();
      if (name == u"comment") comment = xml.readElementText();
      if (name == u"translation") {
        message.finished = !xml.attributes().hasAttribute(QStringLiteral("type"));
        if (!message.numerus) message.forms << xml.readElementText();
      }
      if (name == u"numerusform") message.forms << xml.readElementText();
    } else if (xml.isEndElement() && name == u"message") {
      // Stored when the message ends, after all its parts are read. A second message with the same
      // key replaces the first.
      messages.insert(Key(context, source, comment), message);
    }
  }
  // Only an XML error sets this; messages read before the error are still returned.
  if (xml.hasError()) error = path + QStringLiteral(": ") + xml.errorString();
  return messages;
}

QStringList Placeholders(const QString& text, bool numerus) {
  // Matches %1, %12 or %n. %n counts only in numerus messages: "%1 of %n" gives [%1, %n] there and
  // [%1] elsewhere.
  static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
  QStringList found;
  for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
    if (match.captured(1) != u"n" || numerus) found << match.captured();
  }
  // Sorted so a translation may order its placeholders differently: "%2 %1" and "%1 %2" compare
  // equal.
  found.sort();
  return found;
}

bool HasAccelerator(const QString& text) {
  // An & that is not doubled and is followed by a visible character: "&Open" matches, while "Fish
  // && Chips" and "A & B" do not.
  static const QRegularExpression accelerator(QStringLiteral("(^|[^&])&[^&\\s]"));
  return accelerator.match(text).hasMatch();
}

// What is wrong with the translations of one message, or nothing.
QStringList Faults(const QString& key, const Message& message) {
  const QString source = key.section(QStringLiteral(" | "), 1, 1);
  QStringList faults;
  if (message.forms.isEmpty()) faults << key + QStringLiteral(": no translation");
  for (const QString& form : message.forms) {
    if (form.isEmpty()) faults << key + QStringLiteral(": an empty form");
    // Both sides are filtered with the same numerus flag, so a %n in a plain message is ignored on
    // both.
    if (Placeholders(form, message.numerus) != Placeholders(source, message.numerus)) {
      faults << key + QStringLiteral(": placeholders differ in \"") + form + u'"';
    }
    // A keyboard letter is demanded only where the source has one.
    if (HasAccelerator(source) && !HasAccelerator(form)) faults << key + QStringLiteral(": no keyboard letter in \"") + form + u'"';
  }
  return faults;
}
}  // namespace

class TranslationsCompleteTest : public QObject {
  Q_OBJECT

private slots:
  void translationsAreCompleteAndCurrent_data() {
    QTest::addColumn<QString>("committed");
    // TRANSLATION_FILES is a build definition holding paths separated by '|', one test row for
    // each.
    for (const QString& path : QStringLiteral(TRANSLATION_FILES).split(u'|')) QTest::newRow(qPrintable(path)) << path;
  }

  void translationsAreCompleteAndCurrent() {
    QFETCH(QString, committed);
    const QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString refreshed = work.filePath(QStringLiteral("refreshed.ts"));
    // lupdate rewrites the copy. The committed file stays untouched for comparison.
    QVERIFY(QFile::copy(committed, refreshed));
    // As the refresh target runs it, and without guessing a translation from a similar text.
    const QString sources = QStringLiteral(SOURCES);
    QProcess lupdate;
    // -no-obsolete leaves texts that are gone out of the result, and the disabled heuristics keep
    // new texts unfinished instead of filled with guesses.
    lupdate.start(QStringLiteral(LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"), QStringLiteral("-disable-heuristic"),
                   QStringLiteral("sametext"), QStringLiteral("-disable-heuristic"), QStringLiteral("similartext"),
                   QStringLiteral("-disable-heuristic"), QStringLiteral("number"), QStringLiteral("-I"), sources,
                   sources + QStringLiteral("/workbench"), sources + QStringLiteral("/app"), QStringLiteral("-ts"),
                   refreshed});
    QVERIFY(lupdate.waitForFinished(60000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    QString error;
    const Messages now = ReadTs(refreshed, error);
    // Both reads share one error string, and a successful read leaves it untouched, so a failure
    // in either one remains.
    const Messages kept = ReadTs(committed, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Without this check, an empty result would pass every check below.
    QVERIFY(!now.isEmpty());
    QStringList faults;
    // A text lupdate finds today must be finished and must also be present in the committed file.
    for (auto found = now.cbegin(); found != now.cend(); ++found) {
      if (!found->finished || !kept.contains(found.key())) faults << found.key() + QStringLiteral(": not translated");
    }
    // Each committed message must still exist in today's sources, be finished, and keep its
    // placeholders and keyboard letter.
    for (auto found = kept.cbegin(); found != kept.cend(); ++found) {
      if (!now.contains(found.key())) faults << found.key() + QStringLiteral(": the text is gone");
      if (!found->finished) faults << found.key() + QStringLiteral(": unfinished");
      faults << Faults(found.key(), *found);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
  }
};

QTEST_MAIN(TranslationsCompleteTest)
#include "translations_complete_test.moc"
