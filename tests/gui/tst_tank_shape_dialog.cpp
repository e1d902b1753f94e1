// The dialog that computes a volume table from a tank's shape, offscreen: the preview
// against volumes worked out by hand, an impossible tank, the fit to poured points,
// what Apply hands over and what the next opening remembers.

#include "dialogs/tank_shape_dialog.h"

#include "form_ini.h"

#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/style.h"
#include "controls/tarir_curve.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {

const TankGeometry::ValueScale kLevelN{};

// Shown, so that the layouts size the drawing and the clicks land.
void show(TankShapeDialog &d)
{
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
}

// The rows the preview grid shows; a row whose number is not its place reads as
// {"№", that number}, which no table holds.
Tarir::TableRows gridRows(const QTableWidget *g)
{
    Tarir::TableRows out;
    for (int r = 0; r < g->rowCount(); ++r) {
        if (g->item(r, 0)->text() != QString::number(r + 1))
            out.append({QStringLiteral("№"), g->item(r, 0)->text()});
        else
            out.append({g->item(r, 1)->text(), g->item(r, 2)->text()});
    }
    return out;
}

// exec() with `button` clicked inside its modal loop; 99 when the click left it open.
int execClicking(TankShapeDialog &d, QWidget *button)
{
    QTimer::singleShot(0, &d, [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        if (d.isVisible()) d.done(99);
    });
    return d.exec();
}

void setCylinder(TankShapeDialog &d, double diameter, double length, double wall)
{
    d.CbShape->setCurrentIndex(int(TankGeometry::Shape::HorizontalCylinder));
    d.SpDiameter->setValue(diameter);
    d.SpLength->setValue(length);
    d.SpWall->setValue(wall);
    d.SpTilt->setValue(0);
    d.SpSensorLength->setValue(0);
    d.SpSensorOffset->setValue(0);
    d.SpSensorPosition->setValue(0);
}

// Fuel-coloured pixels of the drawing.
int fuelPixels(QWidget *view)
{
    const QImage img = view->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == QColor(250, 196, 80)) ++n;
    return n;
}

}  // namespace

class TestTankShapeDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shapes_data();
    void shapes();
    void rowsByVolume();
    void drawingFollowsSelectedRow();
    void impossibleTankOffersNoTable();
    void fitToMeasured();
    void fitWithoutUsablePoint();
    void applyHandsOverThePreview();
    void inputsKeptForTheNextOpening();

private:
    QTemporaryDir dir_;
};

void TestTankShapeDialog::initTestCase()
{
    QVERIFY(dir_.isValid());
    FormIni::SetFile(dir_.filePath(QStringLiteral("Form.ini")));
    Style::applyApplicationStyle(*qApp);
}

// Each test starts from the built-in inputs.
void TestTankShapeDialog::init() { QFile::remove(FormIni::DefaultFile()); }

// Each shape, level, the sensor over the whole inner height, 21 rows by height: the
// rows rise from 0 l at 30 to the inner volume at 4095, the middle row holds half
// (every shape is symmetric about its middle height), grid, curve and summary show
// those rows, and only the fields the shape needs are offered.
void TestTankShapeDialog::shapes_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<double>>("dims");  // diameter, length, width, height, wall
    QTest::addColumn<double>("volume");       // litres, worked out by hand
    QTest::addColumn<QStringList>("fields");  // the dimension fields shown

    const double pi = M_PI;
    QTest::newRow("horizontal cylinder") << int(TankGeometry::Shape::HorizontalCylinder)
                                         << QList<double>{1000, 2000, 0, 0, 5} << pi * 0.495 * 0.495 * 1.99 * 1000
                                         << QStringList{"SpDiameter", "SpLength", "SpWall", "SpTilt"};
    QTest::newRow("vertical cylinder") << int(TankGeometry::Shape::VerticalCylinder)
                                       << QList<double>{1000, 0, 0, 1500, 0} << pi * 0.5 * 0.5 * 1.5 * 1000
                                       << QStringList{"SpDiameter", "SpHeight", "SpWall", "SpTilt"};
    QTest::newRow("rectangular") << int(TankGeometry::Shape::Rectangular) << QList<double>{0, 2000, 1000, 500, 10}
                                 << 1.98 * 0.98 * 0.48 * 1000
                                 << QStringList{"SpLength", "SpWidth", "SpHeight", "SpWall", "SpTilt"};
    QTest::newRow("elliptical") << int(TankGeometry::Shape::Elliptical) << QList<double>{0, 1500, 1200, 800, 0}
                                << pi * 0.6 * 0.4 * 1.5 * 1000
                                << QStringList{"SpLength", "SpWidth", "SpHeight", "SpWall", "SpTilt"};
}

void TestTankShapeDialog::shapes()
{
    QFETCH(int, shape);
    QFETCH(QList<double>, dims);
    QFETCH(double, volume);
    QFETCH(QStringList, fields);

    TankShapeDialog d(nullptr, {}, kLevelN);
    show(d);
    QVERIFY(!d.ChBoxFit->isEnabled());  // no poured points given
    d.CbShape->setCurrentIndex(shape);
    d.SpDiameter->setValue(dims[0]);
    d.SpLength->setValue(dims[1]);
    d.SpWidth->setValue(dims[2]);
    d.SpHeight->setValue(dims[3]);
    d.SpWall->setValue(dims[4]);
    d.SpRows->setValue(21);

    const Tarir::TableRows rows = gridRows(d.GridRows);
    QCOMPARE(rows.size(), 21);
    QCOMPARE(rows.first(), (Tarir::TableRow{"0", "30"}));
    QCOMPARE(rows.last().Value, QStringLiteral("4095"));
    QVERIFY2(std::fabs(rows.last().Volume.toDouble() - volume) <= 1,
             qPrintable(QStringLiteral("%1 l, expected %2").arg(rows.last().Volume).arg(volume)));
    QVERIFY2(std::fabs(rows[10].Volume.toDouble() - volume / 2) <= 1, qPrintable(rows[10].Volume));
    for (int i = 1; i < rows.size(); ++i) {
        QVERIFY(rows[i].Volume.toInt() > rows[i - 1].Volume.toInt());
        QVERIFY(rows[i].Value.toInt() > rows[i - 1].Value.toInt());
    }
    QCOMPARE(d.Rows(), rows);
    QCOMPARE(d.Curve->Points().size(), 21);
    QCOMPARE(d.Curve->Points().last(), QPointF(4095, rows.last().Volume.toDouble()));
    QVERIFY(d.MBtnApply->isEnabled());
    QCOMPARE(d.LbSummary->text(), QStringLiteral("Строк: 21, объём %1 л, контрольная сумма %2")
                                      .arg(rows.last().Volume, Tarir::ChecksumText(Tarir::TableChecksum(rows))));
    QCOMPARE(FormKit::LabelColor(d.LbSummary), Style::clText);

    for (QDoubleSpinBox *f : {d.SpDiameter, d.SpLength, d.SpWidth, d.SpHeight, d.SpWall, d.SpTilt})
        QCOMPARE(f->isVisibleTo(&d), fields.contains(f->objectName()));
    const bool horizontal = shape == int(TankGeometry::Shape::HorizontalCylinder);
    QCOMPARE(d.ChBoxRoundedEnds->isVisibleTo(&d), horizontal);
    QCOMPARE(d.SpEndDepth->isVisibleTo(&d), horizontal);
}

// By volume: the litres rise in equal steps (whole litres, so within one).
void TestTankShapeDialog::rowsByVolume()
{
    TankShapeDialog d(nullptr, {}, kLevelN);
    show(d);
    setCylinder(d, 1000, 2000, 5);
    d.SpRows->setValue(11);
    QTest::mouseClick(d.ChBoxByVolume, Qt::LeftButton);
    QVERIFY(d.ChBoxByVolume->checked());
    QVERIFY(!d.ChBoxByHeight->checked());
    const Tarir::TableRows rows = d.Rows();
    QCOMPARE(rows.size(), 11);
    const double full = M_PI * 0.495 * 0.495 * 1.99 * 1000;
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(std::fabs(rows[i].Volume.toDouble() - full * i / 10) <= 1, qPrintable(rows[i].Volume));
    // The values are no longer evenly spread: the steps near the bottom of a lying
    // cylinder cover more height than those in its middle.
    const int first = rows[1].Value.toInt() - rows[0].Value.toInt();
    const int middle = rows[6].Value.toInt() - rows[5].Value.toInt();
    QVERIFY2(first > middle, qPrintable(QStringLiteral("%1 vs %2").arg(first).arg(middle)));
    QCOMPARE(gridRows(d.GridRows), rows);
    // The marked choice stays marked when clicked again.
    QTest::mouseClick(d.ChBoxByVolume, Qt::LeftButton);
    QVERIFY(d.ChBoxByVolume->checked());
}

// The fuel is drawn at the height of the row selected in the preview.
void TestTankShapeDialog::drawingFollowsSelectedRow()
{
    TankShapeDialog d(nullptr, {}, kLevelN);
    show(d);
    setCylinder(d, 1000, 2000, 5);
    d.SpRows->setValue(21);
    QCOMPARE(d.ShapeView->FuelHeight(), 495.0);  // nothing selected: half the inner height
    d.GridRows->selectRow(4);
    QVERIFY(std::fabs(d.ShapeView->FuelHeight() - 990.0 * 4 / 20) < 0.5);
    const int low = fuelPixels(d.ShapeView);
    d.GridRows->selectRow(18);
    QVERIFY(std::fabs(d.ShapeView->FuelHeight() - 990.0 * 18 / 20) < 0.5);
    const int high = fuelPixels(d.ShapeView);
    QVERIFY2(low > 0 && high > 2 * low, qPrintable(QStringLiteral("%1, %2").arg(low).arg(high)));
    // A change of an input keeps the row selected and its fuel.
    d.SpLength->setValue(2500);
    QCOMPARE(d.GridRows->currentRow(), 18);
    QVERIFY(std::fabs(d.ShapeView->FuelHeight() - 990.0 * 18 / 20) < 0.5);
}

// A wall that leaves nothing inside: the reason in red, no rows, Apply disabled and
// deaf; a wall that fits brings the table back.
void TestTankShapeDialog::impossibleTankOffersNoTable()
{
    TankShapeDialog d(nullptr, {}, kLevelN);
    show(d);
    setCylinder(d, 1000, 2000, 5);
    QVERIFY(d.MBtnApply->isEnabled());
    d.SpWall->setValue(500);
    const QString reason = TankGeometry::CheckTank(d.TankInput(), d.SensorInput());
    QVERIFY(!reason.isEmpty());
    QCOMPARE(d.LbSummary->text(), reason);
    QCOMPARE(FormKit::LabelColor(d.LbSummary), QColor(190, 0, 0));
    QVERIFY(!d.MBtnApply->isEnabled());
    QCOMPARE(d.GridRows->rowCount(), 0);
    QVERIFY(d.Curve->Points().isEmpty());
    QVERIFY(d.Rows().isEmpty());
    QCOMPARE(execClicking(d, d.MBtnApply), 99);

    d.SpWall->setValue(5);
    QVERIFY(d.MBtnApply->isEnabled());
    QCOMPARE(d.Rows().size(), 20);
    QCOMPARE(FormKit::LabelColor(d.LbSummary), Style::clText);
}

// A cube of 1000 l, whose litres follow the height: four poured points 1.1 times the
// geometric volume but the last 22 l over. The least-squares factor and each point's
// error, first only compared (the table stays geometric), then applied.
void TestTankShapeDialog::fitToMeasured()
{
    // N at 200, 400, 600 and 800 mm of 1000: 843, 1656, 2469, 3282.
    const Tarir::TableRows poured{{"220", "843"}, {"", "1000"}, {"440", "1656"}, {"660", "2469"},
                                  {"902", "3282"}, {"abc", "3500"}};
    const double geometric[] = {200, 400, 600, 800};
    const double measured[] = {220, 440, 660, 902};
    const double k = (220 * 200 + 440 * 400 + 660 * 600 + 902 * 800) / (200.0 * 200 + 400 * 400 + 600 * 600 + 800 * 800);

    TankShapeDialog d(nullptr, poured, kLevelN);
    show(d);
    QCOMPARE(d.MeasuredCount(), 4);
    d.CbShape->setCurrentIndex(int(TankGeometry::Shape::Rectangular));
    for (QDoubleSpinBox *s : {d.SpLength, d.SpWidth, d.SpHeight}) s->setValue(1000);
    d.SpWall->setValue(0);
    QVERIFY(d.ChBoxFit->isEnabled());
    QVERIFY(!d.ChBoxFit->checked());

    auto checkPoints = [&](double factor) {
        QCOMPARE(d.GridFit->rowCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const double fitted = factor * geometric[i];
            QCOMPARE(d.GridFit->item(i, 1)->text().toDouble(), measured[i]);
            QVERIFY2(std::fabs(d.GridFit->item(i, 2)->text().toDouble() - fitted) <= 0.051,
                     qPrintable(d.GridFit->item(i, 2)->text()));
            QVERIFY2(std::fabs(d.GridFit->item(i, 3)->text().toDouble() - (measured[i] - fitted)) <= 0.051,
                     qPrintable(d.GridFit->item(i, 3)->text()));
        }
        QCOMPARE(d.GridFit->item(0, 0)->text(), QStringLiteral("843"));
        QCOMPARE(d.GridFit->item(3, 0)->text(), QStringLiteral("3282"));
    };
    // Off: the points against the geometric table, and the factor a fit would take.
    checkPoints(1.0);
    QVERIFY2(d.LbFit->text().contains(QString::number(k, 'f', 4)), qPrintable(d.LbFit->text()));
    QCOMPARE(d.Rows().last().Volume, QStringLiteral("1000"));

    QTest::mouseClick(d.ChBoxFit, Qt::LeftButton);
    QVERIFY(d.ChBoxFit->checked());
    QVERIFY(std::fabs(d.FitResult().Factor - k) < 1e-4);
    checkPoints(k);
    QVERIFY2(d.LbFit->text().startsWith(QStringLiteral("Коэффициент %1").arg(QString::number(k, 'f', 4))),
             qPrintable(d.LbFit->text()));
    const Tarir::TableRows rows = d.Rows();
    QCOMPARE(rows.last().Volume, QString::number(std::lround(1000 * k)));
    QCOMPARE(gridRows(d.GridRows), rows);
    QVERIFY(d.MBtnApply->isEnabled());
}

// One poured point at 0 l is no point to fit to: offered, but the fit's reason is
// shown and no table is offered while it is asked for.
void TestTankShapeDialog::fitWithoutUsablePoint()
{
    TankShapeDialog d(nullptr, {{"0", "30"}}, kLevelN);
    show(d);
    setCylinder(d, 1000, 2000, 5);
    QVERIFY(d.ChBoxFit->isEnabled());
    QVERIFY(d.MBtnApply->isEnabled());
    QTest::mouseClick(d.ChBoxFit, Qt::LeftButton);
    const TankGeometry::Fit fit = TankGeometry::ScaleToMeasured(d.TankInput(), d.SensorInput(), kLevelN, {{"0", "30"}});
    QVERIFY(!fit.ok());
    QCOMPARE(d.LbSummary->text(), fit.Error);
    QVERIFY(!d.MBtnApply->isEnabled());
    QVERIFY(d.Rows().isEmpty());
    QTest::mouseClick(d.ChBoxFit, Qt::LeftButton);
    QVERIFY(d.MBtnApply->isEnabled());
}

// "Применить" accepts with the rows previewed (F values here); "Отменить" rejects.
void TestTankShapeDialog::applyHandsOverThePreview()
{
    const TankGeometry::ValueScale f{TankGeometry::ValueKind::FreqF, 1500};
    {
        TankShapeDialog d(nullptr, {}, f);
        setCylinder(d, 800, 1200, 3);
        d.SpTilt->setValue(40);
        d.SpSensorPosition->setValue(-300);
        d.SpSensorOffset->setValue(20);
        d.SpRows->setValue(30);
        const Tarir::TableRows shown = gridRows(d.GridRows);
        QVERIFY(shown.size() >= 2);
        QCOMPARE(shown.first().Value, QStringLiteral("30"));
        QVERIFY(shown.last().Value.toInt() <= 1500);
        QCOMPARE(execClicking(d, d.MBtnApply), int(QDialog::Accepted));
        QCOMPARE(d.Rows(), shown);
    }
    {
        TankShapeDialog d(nullptr, {}, f);
        QCOMPARE(execClicking(d, d.MBtnCancel), int(QDialog::Rejected));
    }
}

// Closing keeps the inputs; the next dialog opens with them and computes at once.
void TestTankShapeDialog::inputsKeptForTheNextOpening()
{
    Tarir::TableRows first;
    {
        TankShapeDialog d(nullptr, {{"100", "900"}}, kLevelN);
        show(d);
        d.CbShape->setCurrentIndex(int(TankGeometry::Shape::Elliptical));
        d.SpLength->setValue(1500);
        d.SpWidth->setValue(700);
        d.SpHeight->setValue(600.5);
        d.SpWall->setValue(4);
        d.SpTilt->setValue(-30);
        d.SpSensorLength->setValue(500);
        d.SpSensorOffset->setValue(20);
        d.SpSensorPosition->setValue(100);
        d.SpRows->setValue(33);
        QTest::mouseClick(d.ChBoxByVolume, Qt::LeftButton);
        QTest::mouseClick(d.ChBoxFit, Qt::LeftButton);
        first = d.Rows();
        QVERIFY(!first.isEmpty());
        d.reject();
    }
    TankShapeDialog d(nullptr, {{"100", "900"}}, kLevelN);
    QCOMPARE(d.CbShape->currentIndex(), int(TankGeometry::Shape::Elliptical));
    QCOMPARE(d.SpLength->value(), 1500.0);
    QCOMPARE(d.SpWidth->value(), 700.0);
    QCOMPARE(d.SpHeight->value(), 600.5);
    QCOMPARE(d.SpWall->value(), 4.0);
    QCOMPARE(d.SpTilt->value(), -30.0);
    QCOMPARE(d.SpSensorLength->value(), 500.0);
    QCOMPARE(d.SpSensorOffset->value(), 20.0);
    QCOMPARE(d.SpSensorPosition->value(), 100.0);
    QCOMPARE(d.SpRows->value(), 33);
    QVERIFY(d.ChBoxByVolume->checked());
    QVERIFY(!d.ChBoxByHeight->checked());
    QVERIFY(d.ChBoxFit->checked());
    QCOMPARE(d.Rows(), first);
    // Without poured points the fit is not offered, whatever was kept.
    TankShapeDialog none(nullptr, {}, kLevelN);
    QVERIFY(!none.ChBoxFit->isEnabled());
    QVERIFY(!none.ChBoxFit->checked());
}

QTEST_MAIN(TestTankShapeDialog)
#include "tst_tank_shape_dialog.moc"
