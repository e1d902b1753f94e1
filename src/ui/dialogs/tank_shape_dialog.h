#pragma once
// TankShapeDialog: "Таблица по форме бака", opened from the Tarir page. A volume table
// computed from the tank's shape, for tanks that cannot be poured full. Borderless
// 1000 x 700, title bar that drags it, close image.
//
//  - left: the shape and the dimensions it needs (mm), the sensor (its measuring
//    length, 0 for the inner height; its offset from the bottom; its place along the
//    length), the number of rows and their spread (by height or by volume), and
//    "Подогнать к замерам", offered when the dialog was given poured points;
//  - middle: the tank drawn to scale from the side and from its end (from above for
//    a vertical cylinder) with the wall, the tilt, the sensor's probe with its
//    measuring length and the fuel at the level of the row selected in the preview
//    (half the inner height while none is); below it the poured points against the
//    fitted table and the factor;
//  - right: the table as it would be taken, its curve, and under the panels a line
//    with the count, the last row's volume and the table's checksum, or why no table
//    can be made (in red; "Применить" is then disabled).
// Every change of an input recomputes the preview at once. exec() is Accepted only
// for "Применить"; Rows() is then the table previewed.
//
// The inputs are kept in the program's Form.ini (FormIni::DefaultFile()), section
// "TankShape", written when the dialog closes and read when one is made.

#include "dialogs/borderless_dialog.h"

#include "tank_geometry.h"
#include "tarir_table.h"

#include <QWidget>

class GroupPanel;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QSpinBox;
class QTableWidget;
class TarirCurve;
class TMyBCP;
class TMyChBox;

// The tank drawn to scale: the side view (the tank standing at its tilt, the fuel level
// with the ground) and the end view (the vertical cylinder: from above), the wall, the
// sensor's probe with its measuring length, the fuel at FuelHeight() and the
// dimensions in mm.
class TankShapeView : public QWidget
{
    Q_OBJECT

public:
    explicit TankShapeView(QWidget *parent = nullptr);

    void SetTank(const TankGeometry::Tank &tank, const TankGeometry::Sensor &sensor);
    // The fuel's height at the sensor, mm from the inner bottom (negative: no fuel drawn).
    void SetFuelHeight(double h);
    double FuelHeight() const { return fuel_; }

    QSize sizeHint() const override { return {360, 300}; }
    QSize minimumSizeHint() const override { return {200, 160}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    TankGeometry::Tank tank_;
    TankGeometry::Sensor sensor_;
    double fuel_ = -1;
};

class TankShapeDialog : public BorderlessDialog
{
    Q_OBJECT

public:
    // `measured`: the Tarir grid's rows, the poured points (rows whose cells are not
    // values are left out); `scale`: whether the table's values are N or F (and F's
    // maximum).
    TankShapeDialog(QWidget *parent, const Tarir::TableRows &measured, TankGeometry::ValueScale scale);

    // The table previewed; empty while no table can be made.
    Tarir::TableRows Rows() const;

    // What the inputs describe now, and what was computed from them.
    TankGeometry::Tank TankInput() const;
    TankGeometry::Sensor SensorInput() const;
    const TankGeometry::Result &Preview() const { return result_; }
    // The fit to the poured points, made whenever there are points and a tank to fit
    // (the table takes its factor only while ChBoxFit is on); no points otherwise.
    const TankGeometry::Fit &FitResult() const { return fit_; }
    // The poured points the dialog was given (the rows whose two cells are values).
    int MeasuredCount() const { return int(measured_.size()); }

    // The inputs, in the order of the form.
    QComboBox *const CbShape;
    QDoubleSpinBox *const SpDiameter;
    QDoubleSpinBox *const SpLength;
    QDoubleSpinBox *const SpWidth;
    QDoubleSpinBox *const SpHeight;
    QDoubleSpinBox *const SpWall;
    TMyChBox *const ChBoxRoundedEnds;
    QDoubleSpinBox *const SpEndDepth;
    QDoubleSpinBox *const SpTilt;
    QDoubleSpinBox *const SpSensorLength;
    QDoubleSpinBox *const SpSensorOffset;
    QDoubleSpinBox *const SpSensorPosition;
    QSpinBox *const SpRows;
    TMyChBox *const ChBoxByHeight;  // the pair is one choice
    TMyChBox *const ChBoxByVolume;
    TMyChBox *const ChBoxFit;

    TankShapeView *const ShapeView;
    QLabel *const LbInner;      // the inner height and volume under the dimensions
    QLabel *const LbFit;        // the factor, or why there is none
    QTableWidget *const GridFit;  // the points: value, measured, fitted, error
    QTableWidget *const GridRows; // the preview: №, volume, value
    TarirCurve *const Curve;
    QLabel *const LbSummary;    // the count, volume and checksum, or the error in red
    TMyBCP *const MBtnCancel;
    TMyBCP *const MBtnApply;

    void done(int r) override;

private:
    void retranslateUi() override;
    // Shows the fields the shape needs.
    void ShowShapeFields();
    // Computes the table from the inputs and shows it.
    void Recompute();
    void ShowFit();
    void ShowSummary();
    // The fuel of the drawing at the selected preview row (half the inner height
    // without one).
    void ShowFuel();
    void LoadInputs();
    void SaveInputs() const;

    TankGeometry::ValueScale scale_;
    Tarir::TableRows measured_;
    TankGeometry::Result result_;
    TankGeometry::Fit fit_;
    QString tankFault_;  // CheckTank's answer for the inputs shown
    QLabel *lbDimension_[6] = {};  // diameter, length, width, height, wall, end depth
    QLabel *lbTilt_ = nullptr;
    QLabel *lbHint_ = nullptr;  // what the dimensions mean
    GroupPanel *groups_[6] = {};   // tank, sensor, rows, drawing, points, preview
    QFormLayout *tankForm_ = nullptr;
    bool loading_ = false;
};
