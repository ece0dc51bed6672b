#pragma once
// The text of a PDF as a reader sees it: `pdftotext -layout` (pages
// separated by form feeds). Without pdftotext the running test is marked
// skipped and the text is null, so the test returns at once:
//
//   const QString t = prueba::textoPdf(pdf);
//   if (t.isNull())
//       return;   // skipped: pdftotext is not installed

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QtTest/QtTest>

namespace prueba {

inline QString textoPdf(const QString& pdf)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty()) {
        QTest::qSkip("pdftotext no está instalado", __FILE__, __LINE__);
        return QString();
    }
    QProcess p;
    p.start(programa, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("");   // not null: the PDF could not be read
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace prueba
