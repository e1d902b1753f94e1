// The program's one way of saving a file, on a disk that fills up: the failure is
// reported with the system's reason, the old file stays whole and no temporary file is
// left. The disk is made "full" with a file size limit (RLIMIT_FSIZE), which fails a
// write beyond it as a full disk would.
#include "file_size_limit.h"
#include "safe_save.h"
#include "sensor_profile.h"
#include "tarir_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

private slots:
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("bytes") << 0;
        QTest::newRow("profile") << 1;
        QTest::newRow("table as csv") << 2;
        QTest::newRow("table as xls") << 3;
        QTest::newRow("two steps, as fls-cli") << 4;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(kind == 2 ? QStringLiteral("t.csv") : QStringLiteral("t.xls"));
        const QByteArray old("the old file\n");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        Profile::SensorProfile p;
        p.Saved = QDateTime::currentDateTime();
        Tarir::TableRows rows;
        for (int i = 0; i < 128; ++i) {
            p.Table.append({i * 10, 30 + i * 30});
            rows.append({QString::number(i * 10), QString::number(30 + i * 30)});
        }
        QString error;
        {
            const SizeLimit limit(512);
            switch (kind) {
            case 0: error = SaveFileBytes(path, QByteArray(4096, 'x')).Text; break;
            case 1: error = Profile::SaveFile(path, p); break;
            case 2:
            case 3: error = Tarir::ExportTable(path, rows, Tarir::DefaultSheetTexts()); break;
            default: {
                SaveOutcome why;
                auto f = OpenSaveFile(path, &why);
                QVERIFY(f);
                error = CommitSaveFile(*f, QByteArray(4096, 'x')).Text;
            }
            }
        }
        QVERIFY2(!error.isEmpty(), "a failed save reported as saved");
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
        // With room, the same save succeeds and replaces the file.
        QVERIFY(SaveFileBytes(path, QByteArray(4096, 'y')).ok());
        QCOMPARE(readAll(path), QByteArray(4096, 'y'));
    }
};

QTEST_GUILESS_MAIN(TestSafeSave)
#include "test_safe_save.moc"
