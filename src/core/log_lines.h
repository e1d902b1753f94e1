// The lines of the two file logs the configurator writes while a tank is filled, and
// the appender that writes them. Serves the Technological page (the data log of the
// connected sensor), the Logging page ("TernLOG.txt" of the two sensors at addresses
// 3 and 5) and anything else that wants the same files, such as fls-cli.
//
// Dates and times are the local date in the system's short date format and the time in
// its long time format (without the time-zone name). Lines are handed out without
// their end; the appender ends each with CR LF.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace LogLines {

// The file of the two-sensor log, in the program's working folder.
inline constexpr char kTernLogFile[] = "TernLOG.txt";
// What the data log writes for a value the sensor did not give.
inline constexpr char kNoValue[] = "999999";
// What "TernLOG.txt" writes for each field of a sensor that gave no reading: not a
// number, so that a spreadsheet reading the log takes it for an empty cell rather
// than for a measured 0 or for the value of an earlier tick.
inline constexpr char kNoReading[] = "-";
// The end of every written line.
inline constexpr char kLineEnd[] = "\r\n";

QString DateText(const QDateTime &at, const QLocale &locale = QLocale::system());
QString TimeText(const QDateTime &at, const QLocale &locale = QLocale::system());

// What the header of "TernLOG.txt" records of one sensor: what it answered when the
// page was opened (none: the read failed, written as "-").
struct SensorIdentity {
    std::optional<quint32> SerialNumber;
    std::optional<qint32> FullFreq;
    std::optional<qint32> EmptyFreq;
};

// What a data line of "TernLOG.txt" records of one sensor.
struct SensorReading {
    quint16 LevelN = 0;
    quint16 FreqF = 0;
    qint8 Temperature = 0;
    qint32 RawFreq = 0;
    bool FreqStable = false;
};

// "========== LOG START at<date> <time> dut1.sn=... dut2.empty.freq=... =========="
QString TernHeaderLine(const QDateTime &at, const SensorIdentity &dut1, const SensorIdentity &dut2,
                       const QLocale &locale = QLocale::system());
// date;time;N1;F1;T1;Raw1;stable1;N2;F2;T2;Raw2;stable2. A sensor that gave no reading
// this tick (none) keeps its five fields, each "-": the line keeps its twelve fields.
QString TernDataLine(const QDateTime &at, const std::optional<SensorReading> &dut1,
                     const std::optional<SensorReading> &dut2, const QLocale &locale = QLocale::system());

// The level code and output frequency of one live-data read.
struct LiveValues {
    quint16 LevelN = 0;
    quint16 FreqF = 0;
};

// date;time;raw;N;F of the connected sensor; a read that failed (no value) is written
// as 999999 (N and F fail together).
QString DataLogLine(const QDateTime &at, std::optional<qint32> rawFreq, std::optional<LiveValues> live,
                    const QLocale &locale = QLocale::system());

// A note in the data log: date;time;# text. The third field of a data line is a
// number; a note's starts with "#", so that a reader (or a spreadsheet, which takes it
// as text) tells the two apart by that field. The log notes with it the seconds it
// leaves out: one note when it pauses, saying why, and one when it goes on.
QString DataLogNote(const QDateTime &at, const QString &text, const QLocale &locale = QLocale::system());

// A log file kept open for appending. Opening never truncates: an existing file is
// continued, a missing one is created. Each line goes to the system in one write on an
// unbuffered descriptor, so a written line survives the program being killed (not a
// power loss: nothing is synced). A line the file does not take whole (a full disk) is
// cut off again: the file keeps its length from before it, and the next line starts on
// a line of its own. Nothing refused is kept to be written later.
class LogAppender {
public:
    LogAppender() = default;
    ~LogAppender() { Close(); }
    LogAppender(const LogAppender &) = delete;
    LogAppender &operator=(const LogAppender &) = delete;

    // Closes the file open before, then opens `fileName`; false when it cannot be
    // opened for writing (nothing is open then).
    bool Open(const QString &fileName);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    QString FileName() const { return fileName_; }
    // Writes the line with its end; false when it was not written whole (the file is
    // then as long as before). ErrorString() names the system's reason.
    bool WriteLine(const QString &line);
    // Why the last Open or WriteLine failed (empty after a success).
    QString ErrorString() const { return error_; }

    // Opens `fileName` for appending (creating it), writes one line and closes it.
    static bool AppendLine(const QString &fileName, const QString &line, QString *why = nullptr);

private:
    int fd_ = -1;
    QString fileName_;
    QString error_;
};

}  // namespace LogLines
