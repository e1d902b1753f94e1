// The tank calibration certificate (see tank_certificate.h). The pages are laid out
// once, in points from the paper's corner, into a list of paint steps per page; the
// page count is then known before the first page is painted ("Страница 1 из n"), and
// painting maps the points to the device. Text is measured on one reference device
// (1200 dpi, hinting off), never on the device painted on, so the lines break and the
// pages fall the same way on the PDF, the preview and the paper.

#include "tank_certificate.h"

#include "safe_save.h"
#include "tarir_table.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

using TankSession::Session;

// ---------------------------------------------------------------- texts

// Every text of the certificate, in the language of the catalogue installed.
struct Texts {
    // Formats the numbers and dates of the document. The texts below carry %1 and %2 places that
    // the blocks fill in with arg(), so a translation may move these places but has to keep them.
    QLocale Locale;
    QString DateFormat, DateTimeFormat, TimeFormat;

    QString Title, NumberDate, HeaderNumber, Page;
    QString General, Company, Customer, Vehicle, Vin, Tank, Nominal, CalibrationDate;
    QString SensorsHead, Parameter, SensorNo, Address, Serial, Firmware, Speed, EmptyFreq, FullFreq,
        FreqOutMax;
    QString Method, Filling, Portions, Cumulative, StartVolume, Settle, SettleRule, WithFlag, WithoutFlag,
        ValueKind, ValueN, ValueF, Equipment, Verified, Temperature, Range, Started, LastRow, RowCount,
        State, Finished, NotFinished;
    QString Measurements, Number, Time, Volume, SensorAt, ManualNote, NoRows;
    QString TableOf, Resampled, Checksum, WrittenBack, NotWritten, CheckFails, EmptyTable;
    QString Curve, ValueAxis, Measured, SensorTable;
    QString Deviations, ValueNotRising, ValueNotRisingOf, VolumeNotRising, NoValue, NoValueOf,
        NoDeviations, Remarks;
    QString Signatures, Installer, CustomerSign, Signature, Name, Stamp;
    QString PaintFailed;
};

// Looks the texts up anew on each call, so a certificate made after a language change comes out in
// the new language. PaintTankCertificate calls it once and hands the same Texts to the layout and
// to the page frame, which keeps one document in one language.
Texts CurrentTexts()
{
    Texts t;
    // The language of the numbers follows the catalogue: its locale name.
    t.Locale = QLocale(QCoreApplication::translate("TankCertificate", "ru_RU", "locale of the numbers"));
    // Volumes above 999 are printed without a thousands mark: 1234.5, not 1,234.5.
    t.Locale.setNumberOptions(QLocale::OmitGroupSeparator);
    t.DateFormat = QCoreApplication::translate("TankCertificate", "dd.MM.yyyy", "date format");
    t.DateTimeFormat = QCoreApplication::translate("TankCertificate", "dd.MM.yyyy HH:mm", "date and time format");
    t.TimeFormat = QStringLiteral("HH:mm:ss");

    t.Title = QCoreApplication::translate("TankCertificate", "Сертификат тарировки топливного бака");
    t.NumberDate = QCoreApplication::translate("TankCertificate", "№ %1 от %2");
    t.HeaderNumber = QCoreApplication::translate("TankCertificate", "Сертификат тарировки № %1 от %2");
    t.Page = QCoreApplication::translate("TankCertificate", "Страница %1 из %2");

    t.General = QCoreApplication::translate("TankCertificate", "Общие сведения");
    t.Company = QCoreApplication::translate("TankCertificate", "Организация, выполнившая тарировку");
    t.Customer = QCoreApplication::translate("TankCertificate", "Заказчик");
    t.Vehicle = QCoreApplication::translate("TankCertificate", "Транспортное средство");
    t.Vin = QCoreApplication::translate("TankCertificate", "VIN");
    t.Tank = QCoreApplication::translate("TankCertificate", "Бак");
    t.Nominal = QCoreApplication::translate("TankCertificate", "Номинальный объём бака, л");
    t.CalibrationDate = QCoreApplication::translate("TankCertificate", "Дата тарировки");

    t.SensorsHead = QCoreApplication::translate("TankCertificate", "Датчики уровня топлива");
    t.Parameter = QCoreApplication::translate("TankCertificate", "Параметр");
    t.SensorNo = QCoreApplication::translate("TankCertificate", "Датчик %1");
    t.Address = QCoreApplication::translate("TankCertificate", "Сетевой адрес");
    t.Serial = QCoreApplication::translate("TankCertificate", "Серийный номер");
    t.Firmware = QCoreApplication::translate("TankCertificate", "Версия ПО");
    t.Speed = QCoreApplication::translate("TankCertificate", "Скорость обмена, бит/с");
    t.EmptyFreq = QCoreApplication::translate("TankCertificate", "Частота пустого бака");
    t.FullFreq = QCoreApplication::translate("TankCertificate", "Частота полного бака");
    t.FreqOutMax = QCoreApplication::translate("TankCertificate", "Верхний предел F (FreqOutMax)");

    t.Method = QCoreApplication::translate("TankCertificate", "Методика тарировки");
    t.Filling = QCoreApplication::translate("TankCertificate", "Заправка");
    t.Portions = QCoreApplication::translate("TankCertificate", "порциями по %1 л");
    t.Cumulative = QCoreApplication::translate("TankCertificate", "нарастающим итогом (объём с начала тарировки)");
    t.StartVolume = QCoreApplication::translate("TankCertificate", "Начальный объём, л");
    t.Settle = QCoreApplication::translate("TankCertificate", "Условие успокоения уровня");
    t.SettleRule = QCoreApplication::translate("TankCertificate", "± %1 ед. в течение %2 с");
    t.WithFlag = QCoreApplication::translate("TankCertificate", "%1, с флагом стабильности датчика");
    t.WithoutFlag = QCoreApplication::translate("TankCertificate", "%1, без флага стабильности датчика");
    t.ValueKind = QCoreApplication::translate("TankCertificate", "Значение датчика в таблице");
    t.ValueN = QCoreApplication::translate("TankCertificate", "N (уровень)");
    t.ValueF = QCoreApplication::translate("TankCertificate", "F (частота)");
    t.Equipment = QCoreApplication::translate("TankCertificate", "Средство измерения объёма");
    t.Verified = QCoreApplication::translate("TankCertificate", "Дата поверки средства измерения");
    t.Temperature = QCoreApplication::translate("TankCertificate", "Температура по датчику %1, °C");
    t.Range = QCoreApplication::translate("TankCertificate", "от %1 до %2");
    t.Started = QCoreApplication::translate("TankCertificate", "Начало тарировки");
    t.LastRow = QCoreApplication::translate("TankCertificate", "Последняя строка");
    t.RowCount = QCoreApplication::translate("TankCertificate", "Строк измерено");
    t.State = QCoreApplication::translate("TankCertificate", "Состояние");
    t.Finished = QCoreApplication::translate("TankCertificate", "завершена установщиком");
    t.NotFinished = QCoreApplication::translate("TankCertificate", "не завершена");

    t.Measurements = QCoreApplication::translate("TankCertificate", "Результаты измерений");
    t.Number = QCoreApplication::translate("TankCertificate", "№");
    t.Time = QCoreApplication::translate("TankCertificate", "Время");
    t.Volume = QCoreApplication::translate("TankCertificate", "Объём, л");
    t.SensorAt = QCoreApplication::translate("TankCertificate", "Датчик %1 (адрес %2)");
    t.ManualNote = QCoreApplication::translate("TankCertificate", "* строка взята вручную");
    t.NoRows = QCoreApplication::translate("TankCertificate", "Измерений нет");

    t.TableOf = QCoreApplication::translate("TankCertificate", "Таблица датчика %1 (адрес %2)");
    t.Resampled = QCoreApplication::translate("TankCertificate",
                                              "Таблица приведена к %1 строкам из %2 измеренных; "
                                              "наибольшее отклонение %3 л");
    t.Checksum = QCoreApplication::translate("TankCertificate", "Контрольная сумма таблицы (CRC-32): %1");
    t.WrittenBack = QCoreApplication::translate("TankCertificate", "Таблица записана в датчик и прочитана обратно");
    t.NotWritten = QCoreApplication::translate("TankCertificate",
                                               "Запись таблицы в датчик не подтверждена чтением");
    t.CheckFails = QCoreApplication::translate("TankCertificate", "Таблица не пройдёт проверку перед записью: %1");
    t.EmptyTable = QCoreApplication::translate("TankCertificate", "Таблица пуста");

    t.Curve = QCoreApplication::translate("TankCertificate", "Тарировочная кривая");
    t.ValueAxis = QCoreApplication::translate("TankCertificate", "Значение %1");
    t.Measured = QCoreApplication::translate("TankCertificate", "измерения");
    t.SensorTable = QCoreApplication::translate("TankCertificate", "таблица датчика");

    t.Deviations = QCoreApplication::translate("TankCertificate", "Отклонения и замечания");
    t.ValueNotRising = QCoreApplication::translate("TankCertificate", "Строка %1: значение не возрастает");
    t.ValueNotRisingOf = QCoreApplication::translate("TankCertificate", "Строка %1, датчик %2: значение не возрастает");
    t.VolumeNotRising = QCoreApplication::translate("TankCertificate", "Строка %1: объём не возрастает");
    t.NoValue = QCoreApplication::translate("TankCertificate", "Строка %1: нет значения");
    t.NoValueOf = QCoreApplication::translate("TankCertificate", "Строка %1, датчик %2: нет значения");
    t.NoDeviations = QCoreApplication::translate("TankCertificate", "Отклонений не обнаружено");
    t.Remarks = QCoreApplication::translate("TankCertificate", "Замечания:");

    t.Signatures = QCoreApplication::translate("TankCertificate", "Подписи");
    t.Installer = QCoreApplication::translate("TankCertificate", "Тарировку выполнил");
    t.CustomerSign = QCoreApplication::translate("TankCertificate", "Представитель заказчика");
    t.Signature = QCoreApplication::translate("TankCertificate", "подпись");
    t.Name = QCoreApplication::translate("TankCertificate", "фамилия, инициалы");
    t.Stamp = QCoreApplication::translate("TankCertificate", "М. П.");

    t.PaintFailed = QCoreApplication::translate("TankCertificate", "документ не удалось построить");
    return t;
}

const QString kDash = QStringLiteral("—");

QString OrDash(const QString &s)
{
    // Text made of spaces alone counts as blank, so a field the user only touched still shows the
    // dash.
    const QString t = s.trimmed();
    return t.isEmpty() ? kDash : t;
}

// A number with at most `decimals` places, trailing zeros dropped: 12,5 / 12.5.
QString Num(const Texts &t, double v, int decimals = 3)
{
    // Rounding first, half away from zero, lets the test for zero below catch small negatives:
    // -0.0001 with 3 places becomes -0.0, which equals 0 and is replaced by a plain 0.
    const double scale = std::pow(10.0, decimals);
    v = std::round(v * scale) / scale;
    if (v == 0)
        v = 0;  // no "-0"
    QString s = t.Locale.toString(v, 'f', decimals);
    const QString point = t.Locale.decimalPoint();
    // Zeros are cut only behind a decimal point. 12.5 is first written "12.500" and loses two
    // zeros; 12 goes from "12.000" to "12." and then to "12". Without this test a 100 written with
    // 0 places would shrink to "1".
    if (s.contains(point)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(point))
            s.chop(point.size());
    }
    return s;
}

QString DateOf(const Texts &t, const QDateTime &d)
{
    return d.isValid() ? t.Locale.toString(d.date(), t.DateFormat) : kDash;
}

QString DateTimeOf(const Texts &t, const QDateTime &d)
{
    return d.isValid() ? t.Locale.toString(d, t.DateTimeFormat) : kDash;
}

// The certificate's date: the day of the calibration (to the day of its last row).
QString CertificateDate(const Texts &t, const Session &s)
{
    // A calibration whose last row falls on another day than its start gives both days joined by a
    // dash; otherwise the start day stands alone. Without a valid start the result is just the
    // dash for a missing value, whatever time the last row has.
    const QString from = DateOf(t, s.Started);
    if (!s.Rows.isEmpty() && s.Rows.last().Time.isValid() && s.Started.isValid() &&
        s.Rows.last().Time.date() != s.Started.date())
        return from + QStringLiteral(" – ") + DateOf(t, s.Rows.last().Time);
    return from;
}

QString ValueLetter(const Session &s)
{
    return s.ValueIsF ? QStringLiteral("F") : QStringLiteral("N");
}

std::optional<int> ValueOf(const TankSession::Row &r, int sensor)
{
    // A row may hold fewer values than the session has sensors. A missing entry and an empty one
    // give the same nullopt, so callers need a single test. The index must not be negative.
    if (sensor < r.Values.size())
        return r.Values[sensor];
    return std::nullopt;
}

std::optional<int> TemperatureOf(const TankSession::Row &r, int sensor)
{
    if (sensor < r.Temperatures.size())
        return r.Temperatures[sensor];
    return std::nullopt;
}

// ---------------------------------------------------------------- page and fonts

constexpr double kPageWidth = 595.2756, kPageHeight = 841.8898;  // A4 in points
// The printed area is 511.28 points wide. The body runs from 56 to 789.89 points down the page;
// the 26 and 22 points taken off at top and bottom are where PaintFrame puts the header, the
// footer and their rules, so these numbers have to change together with that function.
constexpr double kLeft = 48, kRight = 36, kTop = 30, kBottom = 30;
constexpr double kWidth = kPageWidth - kLeft - kRight;
constexpr double kBodyTop = kTop + 26;
constexpr double kBodyBottom = kPageHeight - kBottom - 22;

constexpr double kRefDpi = 1200;
// 1200 / 72 gives 16.67 reference units to a point. The measuring helpers divide by this to return
// points and multiply by it where they take a width in points.
constexpr double kRefPerPt = kRefDpi / 72;

// The device text is measured on.
const QPaintDevice *RefDevice()
{
    // Created on the first call and shared from then on. Font metrics depend on the device's
    // resolution and not on its size, so one pixel is enough. QImage wants dots per metre, and an
    // inch is 0.0254 m: 1200 / 0.0254 rounds to 47244.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kRefDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kRefDpi / 0.0254));
        return i;
    }();
    return &image;
}

QFont MakeFont(double pt, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The second family is used where the first is not installed. Its letters have other widths,
    // so line breaks and page count can differ between machines with different fonts.
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" stays two letters a reader can search for and copy.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// The fonts of one document, made once. The paint steps hold the Look by reference, so it has to
// outlive the Flow whose steps are run; PaintTankCertificate declares it before the Flow for that
// reason.
struct Look {
    QFont Title = MakeFont(15, true);
    QFont Subtitle = MakeFont(10.5);
    QFont Section = MakeFont(10.5, true);
    QFont Body = MakeFont(9);
    QFont BodyBold = MakeFont(9, true);
    QFont Cell = MakeFont(8);
    QFont CellBold = MakeFont(8, true);
    QFont Small = MakeFont(7);
};

double LineHeight(const QFont &f)
{
    return QFontMetricsF(f, RefDevice()).height() / kRefPerPt;
}

double TextWidth(const QFont &f, const QString &s)
{
    return QFontMetricsF(f, RefDevice()).horizontalAdvance(s) / kRefPerPt;
}

QString Elided(const QFont &f, const QString &s, double width)
{
    // The metrics work in reference units, so the width is converted on the way in. Text that fits
    // comes back unchanged, longer text is cut and ends in an ellipsis.
    return QFontMetricsF(f, RefDevice()).elidedText(s, Qt::ElideRight, width * kRefPerPt);
}

// The lines `text` takes in `width` points: broken between words (inside a word too
// long for a line), each paragraph of the text on lines of its own.
QStringList Wrap(const QString &text, const QFont &f, double width)
{
    QStringList out;
    QString all = text;
    // Windows line ends are folded first, otherwise a carriage return would stay at the end of
    // each paragraph.
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &para : all.split(QLatin1Char('\n'))) {
        // A blank paragraph still takes a line, so empty lines typed into the remarks keep their
        // height. Empty text splits into one empty part and therefore gives one line, not none,
        // which is what a row with a blank cell needs.
        if (para.trimmed().isEmpty()) {
            out << QString();
            continue;
        }
        QTextLayout layout(para, f, RefDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's start and length are read, as it is what
            // makes the layout decide where the line breaks.
            line.setLineWidth(width * kRefPerPt);
            // The space at which a line was broken belongs to that line; trimming it keeps centred
            // and right-aligned text from shifting.
            out << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

const QColor kGrid(150, 150, 150);
const QColor kShade(232, 232, 232);
const QColor kGrey(90, 90, 90);
const QColor kSensorColor[TankSession::kMaxSensors] = {QColor(31, 96, 170), QColor(200, 60, 30)};

// ---------------------------------------------------------------- painting

// Paints in points of the page on a device of its own resolution.
class Canvas
{
public:
    // kx and ky are device units per point, origin is the corner of the device's paintable area in
    // points. Each drawing method sets the pen it needs, and the brush where it matters, so a
    // paint step does not depend on what the step before it left in the painter.
    Canvas(QPainter &p, double kx, double ky, QPointF origin) : p_(p), kx_(kx), ky_(ky), origin_(origin) {}

    // At 1200 dpi the factor is 16.67. The page point (48, 56) lands on (800, 933.3) when the
    // origin is (0, 0), and on (600, 733.3) when the paintable area starts 12 points in from both
    // edges.
    QPointF Map(QPointF pt) const { return {(pt.x() - origin_.x()) * kx_, (pt.y() - origin_.y()) * ky_}; }
    QRectF Map(const QRectF &r) const { return QRectF(Map(r.topLeft()), Map(r.bottomRight())); }

    void Text(const QRectF &r, const QFont &f, const QString &s, int align = Qt::AlignLeft | Qt::AlignVCenter,
              const QColor &color = Qt::black)
    {
        // The text is drawn as a single line without clipping, so long text would run over its
        // neighbours. Callers wrap or elide it beforehand where its length is not known.
        if (s.isEmpty())
            return;
        p_.setFont(f);
        p_.setPen(color);
        p_.drawText(Map(r), align | Qt::TextSingleLine | Qt::TextDontClip, s);
    }

    void Line(QPointF a, QPointF b, double width = 0.5, const QColor &color = Qt::black,
              Qt::PenStyle style = Qt::SolidLine)
    {
        p_.setPen(Pen(width, color, style));
        p_.drawLine(Map(a), Map(b));
    }

    void Box(const QRectF &r, const QColor &fill, double width = 0.5, const QColor &frame = kGrid,
             Qt::PenStyle style = Qt::SolidLine)
    {
        // An invalid colour, QColor(), means no fill and a width of 0 means no frame, so one
        // method serves shaded cells, plain cells and bare outlines.
        if (fill.isValid())
            p_.fillRect(Map(r), fill);
        if (width > 0) {
            p_.setPen(Pen(width, frame, style));
            p_.setBrush(Qt::NoBrush);
            p_.drawRect(Map(r));
        }
    }

    void Polyline(const QVector<QPointF> &pts, double width, const QColor &color)
    {
        QPolygonF poly;
        for (const QPointF &pt : pts)
            poly << Map(pt);
        p_.setPen(Pen(width, color, Qt::SolidLine));
        p_.setBrush(Qt::NoBrush);
        p_.drawPolyline(poly);
    }

    void Ring(QPointF c, double radius, double width, const QColor &color)
    {
        p_.setPen(Pen(width, color, Qt::SolidLine));
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(Map(c), radius * kx_, radius * ky_);
    }

    void Dot(QPointF c, double radius, const QColor &color)
    {
        p_.setPen(Qt::NoPen);
        p_.setBrush(color);
        p_.drawEllipse(Map(c), radius * kx_, radius * ky_);
        p_.setBrush(Qt::NoBrush);
    }

private:
    QPen Pen(double width, const QColor &color, Qt::PenStyle style) const
    {
        // The width is given in points like the coordinates and scaled here, so rules look equally
        // thick on each device. Flat caps make a line end exactly at its points; the default
        // square cap would add half the pen width at both ends.
        QPen pen(color, width * kx_, style);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    }

    QPainter &p_;
    double kx_, ky_;
    QPointF origin_;
};

using Step = std::function<void(Canvas &)>;

// The pages as they are laid out: the paint steps of each, and where the next block
// goes.
struct Flow {
    // Starts with one empty page, because Add appends to the last page and would have nothing to
    // append to otherwise. Even a certificate without content therefore counts as one page.
    QVector<QVector<Step>> Pages{QVector<Step>()};
    double Y = kBodyTop;

    // Adding a step does not move Y. A block reserves room with Need, copies Y into its step, and
    // then adds its own height to Y; a copy taken before Need could put the block at the old place
    // on the new page.
    void Add(Step s) { Pages.last().append(std::move(s)); }
    void NewPage()
    {
        Pages.append(QVector<Step>());
        Y = kBodyTop;
    }
    // Room for `h` points: a new page unless they fit here (or the page is still empty).
    bool Need(double h)
    {
        // With Y at 700, a block of 100 points would end at 800, past 789.89, and goes to a new
        // page at 56. The 1e-6 absorbs rounding from adding up many heights. On a page that is
        // still empty the block stays even if it is too tall, since another page would give it no
        // more room.
        if (Y + h > kBodyBottom + 1e-6 && Y > kBodyTop + 1e-6) {
            NewPage();
            return true;
        }
        return false;
    }
};

// ---------------------------------------------------------------- blocks

constexpr double kPadX = 4, kPadY = 2.5;
constexpr double kSectionGap = 12, kSectionHeight = 20;

// Filled by position in braces throughout the blocks, so the order of the fields matters: {text,
// alignment, shaded, bold}. A new field belongs at the end, with a default.
struct Cell {
    QString Text;
    int Align = Qt::AlignLeft;
    bool Shade = false;
    bool Bold = false;
};

// The height of a row of cells and each cell's lines.
double RowLines(const Look &look, const QVector<double> &widths, const QVector<Cell> &cells, double minHeight,
                QVector<QStringList> *lines)
{
    int most = 1;
    lines->clear();
    for (int i = 0; i < cells.size(); ++i) {
        const QFont &f = cells[i].Bold ? look.CellBold : look.Cell;
        // The padding comes off both sides before wrapping, the same width AddRow later gives the
        // text. widths needs an entry for each cell.
        lines->append(Wrap(cells[i].Text, f, widths[i] - 2 * kPadX));
        most = std::max(most, int(lines->last().size()));
    }
    // The tallest cell sets the height. If a line were 9 points high, one line would need 9 + 5 =
    // 14 and a minimum of 15 would win, while two lines would give 23. The minimum thus keeps
    // short rows even and still lets long ones grow.
    return std::max(minHeight, most * LineHeight(look.Cell) + 2 * kPadY);
}

// A row of framed cells at the flow's place; on a new page `header` (if any) is
// painted first.
void AddRow(Flow &flow, const Look &look, double x, const QVector<double> &widths, const QVector<Cell> &cells,
            double minHeight, const std::function<void()> &header = {})
{
    QVector<QStringList> lines;
    const double h = RowLines(look, widths, cells, minHeight, &lines);
    // Need comes before the Y of this row is read, as a page break and the repeated header both
    // move it. The header is not counted in h; it goes to the top of a fresh page.
    if (flow.Need(h) && header)
        header();
    const double y = flow.Y;
    const double lh = LineHeight(look.Cell);
    // The step runs only after the whole layout is done, when the locals of this call are gone, so
    // everything but the Look is captured by value.
    flow.Add([=, &look](Canvas &c) {
        double cx = x;
        for (int i = 0; i < cells.size(); ++i) {
            const QRectF r(cx, y, widths[i], h);
            c.Box(r, cells[i].Shade ? kShade : QColor());
            const QFont &f = cells[i].Bold ? look.CellBold : look.Cell;
            const QStringList &ls = lines[i];
            // Cells with fewer lines than the tallest one are centred in the height of the row.
            double ty = y + (h - ls.size() * lh) / 2;
            for (const QString &l : ls) {
                c.Text(QRectF(cx + kPadX, ty, widths[i] - 2 * kPadX, lh), f, l, cells[i].Align | Qt::AlignVCenter);
                ty += lh;
            }
            cx += widths[i];
        }
    });
    flow.Y += h;
}

// A section's heading, kept on one page with the `keep` points that follow it.
void AddSection(Flow &flow, const Look &look, const QString &title, double keep)
{
    // The gap separates sections on the same page only; at the top of a page it would just push
    // the heading down.
    if (flow.Y > kBodyTop + 1e-6)
        flow.Y += kSectionGap;
    // The heading and the start of its content are reserved in one go. AddGeneral passes 3 rows of
    // 15 points, so the section starts here only if 65 points are left. Asking for the heading
    // alone could leave it by itself at the foot of a page.
    flow.Need(kSectionHeight + keep);
    const double y = flow.Y;
    flow.Add([=, &look](Canvas &c) {
        c.Text(QRectF(kLeft, y, kWidth, kSectionHeight - 4), look.Section, title);
        c.Line(QPointF(kLeft, y + kSectionHeight - 3), QPointF(kLeft + kWidth, y + kSectionHeight - 3), 0.6);
    });
    flow.Y += kSectionHeight;
}

// Paragraphs of body text, line by line (a long text goes on over the next page).
void AddText(Flow &flow, const QFont &font, const QString &text, double indent = 0,
             const QColor &color = Qt::black)
{
    // One point of leading per line. AddSensorTable and AddRemarks use the same sum to reserve
    // room before they call this, so a change here has to be made there as well.
    const double lh = LineHeight(font) + 1;
    for (const QString &line : Wrap(text, font, kWidth - indent)) {
        flow.Need(lh);
        const double y = flow.Y;
        flow.Add([=](Canvas &c) { c.Text(QRectF(kLeft + indent, y, kWidth - indent, lh), font, line, Qt::AlignLeft | Qt::AlignVCenter, color); });
        flow.Y += lh;
    }
}

// Label and value rows: the label shaded on the left.
constexpr double kLabelWidth = 200;
constexpr double kKeyRow = 15;

void AddPairs(Flow &flow, const Look &look, const QVector<QPair<QString, QString>> &pairs)
{
    const QVector<double> widths{kLabelWidth, kWidth - kLabelWidth};
    // Each pair is a row of its own, so a long list may break between rows. OrDash makes a missing
    // value show as a dash, which lets callers pass an empty string for anything not known.
    for (const auto &pair : pairs)
        AddRow(flow, look, kLeft, widths, {{pair.first, Qt::AlignLeft, true}, {OrDash(pair.second)}}, kKeyRow);
}

void AddTitle(Flow &flow, const Look &look, const Texts &t, const Session &s)
{
    const double y = flow.Y;
    // The two-argument form of arg() fills both places in one pass, so a certificate number that
    // itself contains "%2" is printed as typed and not replaced by the date.
    const QString sub = t.NumberDate.arg(OrDash(s.Number), CertificateDate(t, s));
    flow.Add([=, &look](Canvas &c) {
        c.Text(QRectF(kLeft, y + 4, kWidth, 24), look.Title, t.Title, Qt::AlignHCenter | Qt::AlignVCenter);
        c.Text(QRectF(kLeft, y + 30, kWidth, 16), look.Subtitle, sub, Qt::AlignHCenter | Qt::AlignVCenter);
    });
    // No room is asked for: the title is the first block on the first page.
    flow.Y += 52;
}

void AddGeneral(Flow &flow, const Look &look, const Texts &t, const Session &s)
{
    AddSection(flow, look, t.General, 3 * kKeyRow);
    // A nominal volume of 0 or less is taken as not entered and printed as a dash rather than as a
    // number.
    AddPairs(flow, look,
             {{t.Company, s.Company},
              {t.Customer, s.Customer},
              {t.Vehicle, s.Vehicle},
              {t.Vin, s.Vin},
              {t.Tank, s.TankName},
              {t.Nominal, s.NominalVolume > 0 ? Num(t, s.NominalVolume) : QString()},
              {t.CalibrationDate, CertificateDate(t, s)}});
}

void AddSensors(Flow &flow, const Look &look, const Texts &t, const Session &s)
{
    const int n = s.Sensors.size();
    AddSection(flow, look, t.SensorsHead, 3 * kKeyRow);
    // Returning here also keeps the division by n below from meeting a 0.
    if (n == 0) {
        AddText(flow, look.Body, kDash);
        return;
    }
    QVector<double> widths{kLabelWidth};
    // The sensors share the 311.28 points right of the labels: two get 155.64 each.
    for (int i = 0; i < n; ++i)
        widths << (kWidth - kLabelWidth) / n;
    // Prints one property as a row, asking value() once for each sensor from left to right. The
    // bold flag also shades the value cells, which turns the row into the table's heading.
    auto row = [&](const QString &label, const std::function<QString(const TankSession::SensorInfo &)> &value,
                   bool bold = false) {
        QVector<Cell> cells{{label, Qt::AlignLeft, true, bold}};
        for (const auto &info : s.Sensors)
            cells.append({OrDash(value(info)), Qt::AlignHCenter, bold, bold});
        AddRow(flow, look, kLeft, widths, cells, kKeyRow);
    };
    // A frequency of 0 becomes an empty string and so a dash; the speed and the upper limit are
    // treated likewise below, while the address is printed even when it is 0.
    auto freq = [](quint32 f) { return f ? QString::number(f) : QString(); };
    int column = 0;
    // The heading ignores the sensor it is given and counts calls instead, which works because
    // row() visits the sensors in order, exactly once each.
    row(t.Parameter, [&](const TankSession::SensorInfo &) { return t.SensorNo.arg(++column); }, true);
    row(t.Address, [](const TankSession::SensorInfo &i) { return QString::number(i.Address); });
    row(t.Serial, [](const TankSession::SensorInfo &i) { return i.Serial; });
    row(t.Firmware, [](const TankSession::SensorInfo &i) { return i.Firmware; });
    row(t.Speed, [](const TankSession::SensorInfo &i) { return i.Speed > 0 ? QString::number(i.Speed) : QString(); });
    row(t.EmptyFreq, [&](const TankSession::SensorInfo &i) { return freq(i.EmptyFreq); });
    row(t.FullFreq, [&](const TankSession::SensorInfo &i) { return freq(i.FullFreq); });
    row(t.FreqOutMax, [](const TankSession::SensorInfo &i) {
        return i.FreqOutMax > 0 ? QString::number(i.FreqOutMax) : QString();
    });
}

void AddMethod(Flow &flow, const Look &look, const Texts &t, const Session &s)
{
    AddSection(flow, look, t.Method, 3 * kKeyRow);
    const QString settle = t.SettleRule.arg(s.Settle.Counts).arg(s.Settle.Seconds);
    QVector<QPair<QString, QString>> pairs{
        {t.Filling, s.Method == Session::Mode::Portions ? t.Portions.arg(Num(t, s.Portion)) : t.Cumulative},
        {t.StartVolume, Num(t, s.StartVolume)},
        {t.Settle, (s.Settle.SensorStable ? t.WithFlag : t.WithoutFlag).arg(settle)},
        {t.ValueKind, s.ValueIsF ? t.ValueF : t.ValueN},
        {t.Equipment, s.Equipment},
        {t.Verified, s.EquipmentVerified},
    };
    for (int i = 0; i < s.Sensors.size(); ++i) {
        // Both are set by the same reading, so testing lo alone is enough afterwards. Readings 18,
        // 21 and 19 give the range 18 to 21; equal readings give a single number, and none at all
        // leaves the text empty, which prints as a dash.
        std::optional<int> lo, hi;
        for (const auto &r : s.Rows) {
            if (const auto v = TemperatureOf(r, i)) {
                lo = lo ? std::min(*lo, *v) : *v;
                hi = hi ? std::max(*hi, *v) : *v;
            }
        }
        QString range;
        if (lo)
            range = *lo == *hi ? QString::number(*lo) : t.Range.arg(*lo).arg(*hi);
        pairs.append({t.Temperature.arg(i + 1), range});
    }
    pairs.append({t.Started, DateTimeOf(t, s.Started)});
    pairs.append({t.LastRow, s.Rows.isEmpty() ? QString() : DateTimeOf(t, s.Rows.last().Time)});
    pairs.append({t.RowCount, QString::number(s.Rows.size())});
    pairs.append({t.State, s.Finished ? t.Finished : t.NotFinished});
    AddPairs(flow, look, pairs);
}

// The measured rows: number, time, volume, and per sensor its value and temperature,
// under a two-line header repeated on every page.
constexpr double kMeasRow = 13, kMeasHeader = 30;

void AddMeasurements(Flow &flow, const Look &look, const Texts &t, const Session &s)
{
    const int sensors = s.Sensors.size();
    bool manual = false, otherDay = false;
    for (const auto &r : s.Rows) {
        manual = manual || r.Manual;
        // One row on another day than the start is enough to switch the entire time column to date
        // and time. Rows of a calibration that ran past midnight would otherwise seem to go back
        // in time.
        otherDay = otherDay || (r.Time.isValid() && s.Started.isValid() && r.Time.date() != s.Started.date());
    }
    // The date and time format ends in minutes, so appending the seconds completes it. A
    // translated format has to end in minutes too.
    const QString timeFormat = otherDay ? t.DateTimeFormat + QStringLiteral(":ss") : t.TimeFormat;
    const double timeWidth = otherDay ? 100 : 58;
    // Number, time and volume take 158 points and each sensor adds 70 for the value and 46 for the
    // temperature. Two sensors make 390, or 432 with the date shown, both within the 511.28
    // available. Later code finds the columns of sensor i at 3 + 2 * i and 4 + 2 * i.
    QVector<double> widths{30, timeWidth, 70};
    for (int i = 0; i < sensors; ++i)
        widths << 70 << 46;
    double total = 0;
    for (double w : widths)
        total += w;
    // Centres the table: at 390 points wide it starts at 48 + 60.64 = 108.64.
    const double x = kLeft + (kWidth - total) / 2;

    // Keeps the heading, the column header and up to three rows together, so no page ends with a
    // header that has nothing below it.
    AddSection(flow, look, t.Measurements, kMeasHeader + kMeasRow * std::min<qsizetype>(3, s.Rows.size()));
    if (s.Rows.isEmpty()) {
        AddText(flow, look.Body, t.NoRows);
        return;
    }
    const QString letter = ValueLetter(s);
    // Reads flow.Y when it is called and not when it is defined, as AddRow calls it again at the
    // top of each new page. It may capture the Flow by reference because it runs only during the
    // layout; the step it adds copies what it needs.
    auto header = [&, widths, x]() {
        const double y = flow.Y;
        QStringList sensorTitles;
        for (int i = 0; i < sensors; ++i)
            sensorTitles << t.SensorAt.arg(i + 1).arg(s.Sensors[i].Address);
        flow.Add([=, &look](Canvas &c) {
            const double half = kMeasHeader / 2;
            const QString first[3] = {t.Number, t.Time, t.Volume};
            double cx = x;
            for (int i = 0; i < 3; ++i) {
                c.Box(QRectF(cx, y, widths[i], kMeasHeader), kShade);
                c.Text(QRectF(cx, y, widths[i], kMeasHeader), look.CellBold, first[i], Qt::AlignCenter);
                cx += widths[i];
            }
            for (int i = 0; i < sensors; ++i) {
                const double w = widths[3 + 2 * i] + widths[4 + 2 * i];
                c.Box(QRectF(cx, y, w, half), kShade);
                // A long address heading is shortened to the two columns it spans, with 2 points
                // spare on either side.
                c.Text(QRectF(cx, y, w, half), look.CellBold, Elided(look.CellBold, sensorTitles[i], w - 4),
                       Qt::AlignCenter);
                c.Box(QRectF(cx, y + half, widths[3 + 2 * i], half), kShade);
                c.Text(QRectF(cx, y + half, widths[3 + 2 * i], half), look.CellBold, letter, Qt::AlignCenter);
                c.Box(QRectF(cx + widths[3 + 2 * i], y + half, widths[4 + 2 * i], half), kShade);
                c.Text(QRectF(cx + widths[3 + 2 * i], y + half, widths[4 + 2 * i], half), look.CellBold,
                       QStringLiteral("t, °C"), Qt::AlignCenter);
                cx += w;
            }
        });
        flow.Y += kMeasHeader;
    };
    // The first header needs no check for room, since AddSection has reserved it together with the
    // heading.
    header();
    for (int n = 0; n < s.Rows.size(); ++n) {
        const auto &r = s.Rows[n];
        QString time = r.Time.isValid() ? t.Locale.toString(r.Time, timeFormat) : kDash;
        // The mark is explained by the note below the table, which is printed only if at least one
        // row carries it.
        if (r.Manual)
            time += QLatin1Char('*');
        QVector<Cell> cells{{QString::number(n + 1), Qt::AlignHCenter},
                            {time, Qt::AlignHCenter},
                            {Num(t, r.Volume), Qt::AlignRight}};
        for (int i = 0; i < sensors; ++i) {
            const auto v = ValueOf(r, i);
            const auto temp = TemperatureOf(r, i);
            cells.append({v ? QString::number(*v) : kDash, Qt::AlignRight});
            cells.append({temp ? QString::number(*temp) : kDash, Qt::AlignRight});
        }
        AddRow(flow, look, x, widths, cells, kMeasRow, header);
    }
    // Indented by the table's own offset so that the note starts under its left edge.
    if (manual)
        AddText(flow, look.Small, t.ManualNote, x - kLeft, kGrey);
}

// The table one sensor gets, in up to four groups of columns side by side (filled one
// after the other), then its checksum and what became of it.
constexpr double kTableRow = 12, kTableHeader = 15;
constexpr int kTableGroups = 4;
constexpr double kGroupGap = 12;
// Number, volume and value columns, 118 points in all. Four groups with three gaps of 12 take 508
// of the 511.28 points, so wider columns or a fifth group would not fit the page.
const double kGroupWidths[3] = {22, 50, 46};

void AddSensorTable(Flow &flow, const Look &look, const Texts &t, const Session &s, int sensor)
{
    double maxError = 0;
    // maxError receives the largest difference that came with reducing the measured rows to the
    // table; it is used only in the note about that reduction.
    const Tarir::TableRows rows = TankSession::TableOf(s, sensor, &maxError);
    const int address = s.Sensors[sensor].Address;
    const int n = rows.size();
    // One group for each 16 rows begun, at most four; beyond 64 rows the groups grow longer
    // instead. 20 rows give 35 / 16 = 2 groups of 10, 17 rows give 2 groups of 9 and 8, and 100
    // rows give 4 groups of 25.
    const int groups = n == 0 ? 0 : std::clamp((n + 15) / 16, 1, kTableGroups);
    const int perGroup = groups ? (n + groups - 1) / groups : 0;

    QStringList notes;  // below the table, each a paragraph
    if (n == 0)
        notes << t.EmptyTable;
    // Fewer table rows than measured ones means the table was reduced, and the reader is told by
    // how much it may be off.
    if (s.Rows.size() > n && n > 0)
        notes << t.Resampled.arg(n).arg(s.Rows.size()).arg(Num(t, maxError, 2));
    QString checkFault;
    if (n > 0) {
        // A table that fails the check does not stop the certificate. The reason is printed under
        // the table, so the document also serves a calibration that still needs work.
        const Tarir::TableCheck check = Tarir::CheckRows(rows, nullptr);
        if (!check.ok())
            checkFault = t.CheckFails.arg(Tarir::CheckText(check));
    }
    const QString checksum = n > 0 ? t.Checksum.arg(Tarir::ChecksumText(Tarir::TableChecksum(rows))) : QString();
    // Matched by the sensor's address, not by its position in the session.
    const QString written = s.WrittenTo.contains(address) ? t.WrittenBack : t.NotWritten;

    const double lh = LineHeight(look.Body) + 1;
    double notesHeight = 0;
    for (const QString &p : notes + QStringList{checksum, checkFault, written})
        if (!p.isEmpty())
            notesHeight += Wrap(p, look.Body, kWidth).size() * lh;
    // The longest group decides the height: 20 rows in 2 groups give 15 + 10 * 12 + 6 = 141
    // points, the last 6 being space before the notes.
    const double gridHeight = n ? kTableHeader + perGroup * kTableRow + 6 : 0;
    // The grid is a single paint step and cannot be split between pages, so the heading, the grid
    // and the notes are reserved together and move to a new page as one.
    AddSection(flow, look, t.TableOf.arg(sensor + 1).arg(address), gridHeight + notesHeight);

    if (n > 0) {
        const double groupWidth = kGroupWidths[0] + kGroupWidths[1] + kGroupWidths[2];
        const double y = flow.Y;
        const QString letter = ValueLetter(s);
        flow.Add([=, &look](Canvas &c) {
            const QString head[3] = {t.Number, t.Volume, letter};
            for (int g = 0; g < groups; ++g) {
                double cx = kLeft + g * (groupWidth + kGroupGap);
                const int first = g * perGroup;
                // The last group takes what is left: for 17 rows in groups of 9 it has 8.
                const int count = std::min(perGroup, n - first);
                if (count <= 0)
                    break;
                double x = cx;
                for (int k = 0; k < 3; ++k) {
                    const QRectF r(x, y, kGroupWidths[k], kTableHeader);
                    c.Box(r, kShade);
                    c.Text(r, look.CellBold, head[k], Qt::AlignCenter);
                    x += kGroupWidths[k];
                }
                for (int i = 0; i < count; ++i) {
                    const Tarir::TableRow &row = rows[first + i];
                    // The numbers run on from group to group. Volume and value are printed as the
                    // table's own text and are not passed through Num, so they read the same as in
                    // the rows the checksum was taken from.
                    const QString cells[3] = {QString::number(first + i + 1), row.Volume.trimmed(),
                                              row.Value.trimmed()};
                    double x = cx;
                    const double ry = y + kTableHeader + i * kTableRow;
                    for (int k = 0; k < 3; ++k) {
                        const QRectF r(x, ry, kGroupWidths[k], kTableRow);
                        c.Box(r, QColor());
                        c.Text(r.adjusted(3, 0, -3, 0), look.Cell, cells[k],
                               (k == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
                        x += kGroupWidths[k];
                    }
                }
            }
        });
        flow.Y += gridHeight;
    }
    for (const QString &p : notes)
        AddText(flow, look.Body, p);
    if (!checksum.isEmpty())
        AddText(flow, look.BodyBold, checksum);
    if (!checkFault.isEmpty())
        AddText(flow, look.Body, checkFault);
    AddText(flow, look.Body, written);
}

// An axis from `lo` to `hi` in steps of a round size (1, 2 or 5 times a power of ten).
struct Axis {
    double Lo = 0, Hi = 1, Step = 1;
    int Decimals = 0;

    Axis(double lo, double hi, int ticks)
    {
        // A single point, or points that share one coordinate, would give a span of 0 and a
        // division by 0 in Pos. 500 to 500 is widened to 499 to 501. Written as a negated
        // comparison, the test also catches NaN.
        if (!(hi > lo)) {
            lo -= 1;
            hi += 1;
        }
        const double raw = (hi - lo) / ticks;
        // The power of ten below the raw step, so f lies from 1 up to 10. For 0 to 1023 in 8 ticks
        // the raw step is 127.9, mag is 100 and f is 1.28, which goes up to 2: steps of 200 on an
        // axis from 0 to 1200. Rounding up keeps the number of steps close to the one asked for.
        const double mag = std::pow(10.0, std::floor(std::log10(raw)));
        const double f = raw / mag;
        Step = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * mag;
        // Both ends move outwards to a multiple of the step, so the data stays inside the plot.
        // The 1e-9 keeps a limit that is such a multiple, apart from rounding, from gaining an
        // empty step.
        Lo = std::floor(lo / Step + 1e-9) * Step;
        Hi = std::ceil(hi / Step - 1e-9) * Step;
        // As many places as the step needs: 0.5 has a logarithm of -0.3, rounded down to -1, which
        // gives 1 place; a step of 200 would give -2 and is held at 0.
        Decimals = std::max(0, int(-std::floor(std::log10(Step) + 1e-9)));
    }
    // Linear from Lo at `from` to Hi at `from` + `length`. The constructor ensures that Hi lies
    // above Lo for finite limits.
    double Pos(double v, double from, double length) const { return from + (v - Lo) / (Hi - Lo) * length; }
};

constexpr double kCurveHeight = 220;

void AddCurve(Flow &flow, const Look &look, const Texts &t, const Session &s, int sensor, bool first)
{
    if (first)
        AddSection(flow, look, t.Curve, kCurveHeight);
    else
        flow.Y += 8;
    // The diagram is one paint step and has to fit on a page whole. For the first sensor
    // AddSection has already made sure of the room; for later ones a page break here also drops
    // the 8 point gap.
    flow.Need(kCurveHeight);

    QVector<QPointF> measured;  // (value, volume)
    for (const auto &r : s.Rows)
        if (const auto v = ValueOf(r, sensor))
            measured << QPointF(*v, r.Volume);
    QVector<QPointF> table;
    for (const Tarir::TableRow &row : TankSession::TableOf(s, sensor)) {
        bool okV = false, okN = false;
        const double vol = row.Volume.trimmed().toDouble(&okV);
        const double val = row.Value.trimmed().toDouble(&okN);
        if (okV && okN)
            table << QPointF(val, vol);
    }
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    bool any = false;
    // The first point sets all four limits. Starting from the zeros alone would drag the value
    // axis down to 0 even if the readings begin at several hundred.
    for (const QPointF &pt : measured + table) {
        xlo = any ? std::min(xlo, pt.x()) : pt.x();
        xhi = any ? std::max(xhi, pt.x()) : pt.x();
        ylo = any ? std::min(ylo, pt.y()) : pt.y();
        yhi = any ? std::max(yhi, pt.y()) : pt.y();
        any = true;
    }
    // The volume axis includes 0 so that the height of the curve shows the real proportion of
    // fuel, while the value axis covers just the range of the points. Without any points the zeros
    // reach Axis, which widens them to -1 to 1.
    const Axis ax(xlo, xhi, 8), ay(std::min(0.0, ylo), yhi, 6);
    const QColor color = kSensorColor[sensor % TankSession::kMaxSensors];
    const QString title = t.SensorAt.arg(sensor + 1).arg(s.Sensors[sensor].Address);
    const QString xTitle = t.ValueAxis.arg(ValueLetter(s));
    const Texts texts = t;
    const double y = flow.Y;

    flow.Add([=, &look](Canvas &c) {
        // The plot area leaves 46 points on the left for the volume labels, 34 above for the title
        // line and the axis name, and 40 below for the value labels and their title. That makes it
        // 455.28 by 146 points.
        const QRectF plot(kLeft + 46, y + 34, kWidth - 56, kCurveHeight - 34 - 40);
        c.Text(QRectF(kLeft, y, kWidth * 0.5, 14), look.BodyBold, title);
        // The legend, right-aligned on the title's line.
        const double lx = kLeft + kWidth - 200;
        c.Ring(QPointF(lx + 4, y + 7), 1.8, 0.5, Qt::black);
        c.Text(QRectF(lx + 10, y, 80, 14), look.Cell, texts.Measured);
        c.Line(QPointF(lx + 96, y + 7), QPointF(lx + 112, y + 7), 1.2, color);
        c.Text(QRectF(lx + 116, y, 84, 14), look.Cell, texts.SensorTable);
        c.Text(QRectF(plot.left() - 46, plot.top() - 16, 120, 12), look.Cell, texts.Volume);

        // Adding the step repeatedly gathers rounding errors, and a plain v <= Hi could lose the
        // last grid line. Half a step of slack keeps it and is too little to let another one in.
        for (double v = ay.Lo; v <= ay.Hi + ay.Step / 2; v += ay.Step) {
            // Page coordinates grow downwards, so the height of a volume is subtracted from the
            // bottom edge.
            const double py = plot.bottom() - (ay.Pos(v, 0, plot.height()));
            c.Line(QPointF(plot.left(), py), QPointF(plot.right(), py), 0.3, QColor(205, 205, 205));
            c.Line(QPointF(plot.left() - 3, py), QPointF(plot.left(), py), 0.6);
            c.Text(QRectF(plot.left() - 46, py - 6, 40, 12), look.Cell, Num(texts, v, ay.Decimals),
                   Qt::AlignRight | Qt::AlignVCenter);
        }
        for (double v = ax.Lo; v <= ax.Hi + ax.Step / 2; v += ax.Step) {
            const double px = ax.Pos(v, plot.left(), plot.width());
            c.Line(QPointF(px, plot.top()), QPointF(px, plot.bottom()), 0.3, QColor(205, 205, 205));
            c.Line(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + 3), 0.6);
            c.Text(QRectF(px - 30, plot.bottom() + 4, 60, 12), look.Cell, Num(texts, v, ax.Decimals),
                   Qt::AlignHCenter | Qt::AlignVCenter);
        }
        c.Text(QRectF(plot.left(), plot.bottom() + 18, plot.width(), 12), look.Cell, xTitle, Qt::AlignCenter);
        c.Box(plot, QColor(), 0.7, Qt::black);

        // Uses the same axes and the same flip as the grid, which is what keeps the points in line
        // with the labels.
        auto at = [&](QPointF pt) {
            return QPointF(ax.Pos(pt.x(), plot.left(), plot.width()),
                           plot.bottom() - ay.Pos(pt.y(), 0, plot.height()));
        };
        // The measured points as rings, the sensor's table through them.
        for (const QPointF &pt : measured)
            c.Ring(at(pt), 1.8, 0.5, Qt::black);
        QVector<QPointF> line;
        for (const QPointF &pt : table)
            line << at(pt);
        // A line needs two points; a table of one row is shown as a dot, and an empty one draws
        // nothing.
        if (line.size() > 1)
            c.Polyline(line, 1.0, color);
        else if (line.size() == 1)
            c.Dot(line.first(), 1.0, color);
        // Layout draws curves only when the session has rows, so this appears when none of them
        // holds a value for this sensor.
        if (measured.isEmpty())
            c.Text(plot, look.Body, texts.NoRows, Qt::AlignCenter, kGrey);
    });
    flow.Y += kCurveHeight;
}

// The rows that break the rising order, each named, and the remarks.
QStringList Deviations(const Texts &t, const Session &s)
{
    QStringList out;
    const int sensors = s.Sensors.size();
    for (int n = 0; n < s.Rows.size(); ++n) {
        const auto &r = s.Rows[n];
        const QString row = QString::number(n + 1);
        // Written as not greater, so an equal volume is reported too: 20 after 20 counts as not
        // rising. The first row has nothing to be compared with.
        if (n > 0 && !(r.Volume > s.Rows[n - 1].Volume))
            out << t.VolumeNotRising.arg(row);
        for (int i = 0; i < sensors; ++i) {
            const auto v = ValueOf(r, i);
            // A missing value is reported once, as missing, and is not compared.
            if (!v) {
                out << (sensors > 1 ? t.NoValueOf.arg(row).arg(i + 1) : t.NoValue.arg(row));
                continue;
            }
            // Only the row directly before counts. For 100, 150, 140, 145 row 3 is reported but
            // row 4 is not, as 145 is above 140. If the row before has no value, the comparison is
            // left out.
            const auto before = n > 0 ? ValueOf(s.Rows[n - 1], i) : std::nullopt;
            if (before && !(*v > *before))
                out << (sensors > 1 ? t.ValueNotRisingOf.arg(row).arg(i + 1) : t.ValueNotRising.arg(row));
        }
    }
    return out;
}

void AddRemarks(Flow &flow, const Look &look, const Texts &t, const Session &s)
{
    const double lh = LineHeight(look.Body) + 1;
    AddSection(flow, look, t.Deviations, 2 * lh);
    const QStringList deviations = Deviations(t, s);
    if (deviations.isEmpty())
        AddText(flow, look.Body, t.NoDeviations);
    for (const QString &d : deviations)
        AddText(flow, look.Body, d);
    flow.Y += 4;
    const QString remarks = s.Remarks.trimmed();
    if (remarks.isEmpty()) {
        // Nothing typed: the dash beside the label.
        flow.Need(lh);
        const double y = flow.Y;
        const double w = TextWidth(look.BodyBold, t.Remarks) + 4;
        flow.Add([=, &look](Canvas &c) {
            c.Text(QRectF(kLeft, y, w, lh), look.BodyBold, t.Remarks);
            c.Text(QRectF(kLeft + w, y, kWidth - w, lh), look.Body, kDash);
        });
        flow.Y += lh;
        return;
    }
    // Keeps the label on one page with the first line of the remarks; the lines after that may go
    // on over the next page.
    flow.Need(2 * lh);
    AddText(flow, look.BodyBold, t.Remarks);
    AddText(flow, look.Body, remarks, 12);
}

constexpr double kSignHeight = 142;

void AddSignatures(Flow &flow, const Look &look, const Texts &t, const Session &s)
{
    // The block is one paint step, so all 142 points are reserved: 10 above the first line, 72
    // down to the stamp and 60 for the stamp itself. Another line in the block needs a larger
    // kSignHeight.
    AddSection(flow, look, t.Signatures, kSignHeight);
    const double y = flow.Y + 10;
    const QString installer = s.Installer.trimmed();
    const QString customer = s.Customer.trimmed();
    // Signature lines run from 218 to 348 points; the name lines start 16 points further on and
    // end at the right edge of the printed area, 195.28 points wide.
    constexpr double sx = kLeft + 170, sw = 130, nx = sx + sw + 16, nw = kWidth - (nx - kLeft);
    flow.Add([=, &look](Canvas &c) {
        // Draws one signatory at height ly: the label with a small line under it, the rule for the
        // signature and the rule for the name, each with its caption below.
        auto line = [&](double ly, const QString &label, const QString &under, const QString &name) {
            c.Text(QRectF(kLeft, ly, 160, 14), look.Body, label);
            if (!under.isEmpty())
                c.Text(QRectF(kLeft, ly + 14, 160, 11), look.Small, under, Qt::AlignLeft | Qt::AlignVCenter,
                       kGrey);
            c.Line(QPointF(sx, ly + 14), QPointF(sx + sw, ly + 14), 0.5);
            c.Text(QRectF(sx, ly + 15, sw, 10), look.Small, t.Signature, Qt::AlignHCenter | Qt::AlignVCenter,
                   kGrey);
            c.Text(QRectF(nx, ly, nw, 13), look.Body, name, Qt::AlignHCenter | Qt::AlignBottom);
            c.Line(QPointF(nx, ly + 14), QPointF(nx + nw, ly + 14), 0.5);
            c.Text(QRectF(nx, ly + 15, nw, 10), look.Small, t.Name, Qt::AlignHCenter | Qt::AlignVCenter, kGrey);
        };
        line(y, t.Installer, Elided(look.Small, s.Company.trimmed(), 160), Elided(look.Body, installer, nw));
        // The customer's name is left empty so that it can be filled in by hand; the customer from
        // the session stands in small print under the label.
        line(y + 40, t.CustomerSign, Elided(look.Small, customer, 160), QString());
        // The place for the stamp, under the signatures.
        const QRectF stamp(sx + 10, y + 72, sw - 20, 60);
        c.Box(stamp, QColor(), 0.5, kGrey, Qt::DashLine);
        c.Text(stamp, look.Body, t.Stamp, Qt::AlignCenter, kGrey);
    });
    flow.Y += kSignHeight;
}

// Every page but its header and footer.
Flow Layout(const Session &s, const Texts &t, const Look &look)
{
    // Both the page count and the painting go through here, so they agree for the same session and
    // texts. The order of the calls is the order in the document, since each block starts where
    // the Y of the one before it ended.
    Flow flow;
    AddTitle(flow, look, t, s);
    AddGeneral(flow, look, t, s);
    AddSensors(flow, look, t, s);
    AddMethod(flow, look, t, s);
    AddMeasurements(flow, look, t, s);
    for (int i = 0; i < s.Sensors.size(); ++i)
        AddSensorTable(flow, look, t, s, i);
    // Without rows the curves are left out altogether, while the sensor tables above still appear
    // with their note that they are empty.
    if (!s.Rows.isEmpty())
        for (int i = 0; i < s.Sensors.size(); ++i)
            AddCurve(flow, look, t, s, i, i == 0);
    AddRemarks(flow, look, t, s);
    AddSignatures(flow, look, t, s);
    return flow;
}

void PaintFrame(Canvas &c, const Look &look, const Texts &t, const Session &s, int page, int pages)
{
    const QString head = t.HeaderNumber.arg(OrDash(s.Number), CertificateDate(t, s));
    // The number and date get at most 62 % of the width, about 317 points. The company name is
    // then shortened to what is left after a gap of 16.
    const double headWidth = std::min(kWidth * 0.62, TextWidth(look.Small, head) + 2);
    c.Text(QRectF(kLeft, kTop, headWidth, 12), look.Small, head, Qt::AlignLeft | Qt::AlignVCenter, kGrey);
    const QString company = Elided(look.Small, s.Company.trimmed(), kWidth - headWidth - 16);
    c.Text(QRectF(kLeft + headWidth + 16, kTop, kWidth - headWidth - 16, 12), look.Small, company,
           Qt::AlignRight | Qt::AlignVCenter, kGrey);
    c.Line(QPointF(kLeft, kTop + 15), QPointF(kLeft + kWidth, kTop + 15), 0.5, kGrey);

    const double fy = kPageHeight - kBottom - 12;
    c.Line(QPointF(kLeft, fy - 3), QPointF(kLeft + kWidth, fy - 3), 0.5, kGrey);
    // page counts from 0, so one is added for the reader.
    c.Text(QRectF(kLeft, fy, kWidth, 12), look.Small, t.Page.arg(page + 1).arg(pages),
           Qt::AlignRight | Qt::AlignVCenter, kGrey);
}

} // namespace

void SetupTankCertificatePage(QPagedPaintDevice *dev)
{
    if (!dev)
        return;
    // The margins are set to 0 because the layout brings its own: its coordinates start at the
    // corner of the paper, not at the corner of a printable area.
    dev->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                   QPageLayout::Point));
}

int TankCertificatePageCount(const Session &s)
{
    const Look look;
    // Runs the full layout and drops it without running a paint step, so it needs no device but
    // costs as much as laying out the document for print.
    return Layout(s, CurrentTexts(), look).Pages.size();
}

int PaintTankCertificate(QPagedPaintDevice *dev, const Session &s)
{
    if (!dev)
        return 0;
    const Texts t = CurrentTexts();
    const Look look;
    // The layout is finished before painting begins, as each page's footer names the total number
    // of pages.
    const Flow flow = Layout(s, t, look);
    QPainter painter;
    if (!painter.begin(dev))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The device's origin is its paintable area's corner.
    const QPointF origin = dev->pageLayout().paintRect(QPageLayout::Point).topLeft();
    Canvas canvas(painter, dev->logicalDpiX() / 72.0, dev->logicalDpiY() / 72.0, origin);
    const int pages = flow.Pages.size();
    for (int page = 0; page < pages; ++page) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on. If the device refuses, the result is 0 and what was painted so far should be
        // discarded.
        if (page > 0 && !dev->newPage()) {
            painter.end();
            return 0;
        }
        PaintFrame(canvas, look, t, s, page, pages);
        for (const Step &step : flow.Pages[page])
            step(canvas);
    }
    // The device may fail as late as in end(), so that result counts as well. As a layout has at
    // least one page, 0 can stand for failure without doubt.
    return painter.end() ? pages : 0;
}

bool SaveTankCertificatePdf(const QString &path, const Session &s, QString *error)
{
    const Texts t = CurrentTexts();
    // The document is built in memory first. If painting fails, the function returns before
    // SaveFileBytes is called, and a file already at the path is not touched by it.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer before the buffer is closed and its bytes are taken, so
        // the PDF is complete by then.
        QPdfWriter writer(&buffer);
        // The same resolution as the reference device the text was measured on.
        writer.setResolution(1200);
        writer.setTitle(t.NumberDate.arg(OrDash(s.Number), CertificateDate(t, s)).prepend(t.Title + QLatin1Char(' ')));
        writer.setCreator(QStringLiteral("fls-configurator"));
        SetupTankCertificatePage(&writer);
        if (PaintTankCertificate(&writer, s) == 0) {
            if (error)
                *error = t.PaintFailed;
            return false;
        }
    }
    buffer.close();
    // The outcome's own text is passed on as the reason. error may be null here and above if the
    // caller only wants to know whether it worked.
    const SaveOutcome saved = SaveFileBytes(path, buffer.data());
    if (!saved.ok()) {
        if (error)
            *error = saved.Text;
        return false;
    }
    return true;
}
