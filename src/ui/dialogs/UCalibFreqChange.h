#pragma once
// TFCalibFreqChange: the small dialog of the Calibration page in which the engineer
// types the calibration frequency of one point by hand. Borderless 344 x 272, title
// "Ручная калибровка" that drags it, close image.
//
// The caller sets CalibPoint (0 empty tank, 1 full tank) and shows the one instance
// FCalibFreqChange modally (exec()); the dialog shows that point's picture, texts and
// current frequency (DUT's EmptyFreq or FullFreq), and "Записать" writes the typed
// frequency into the sensor. ChangeResult then tells what happened:
//   0 nothing was sent (cancel, close image, Escape),
//   1 the sensor accepted the frequency,
//   2 the sensor refused it (DUT's CalibError holds its reason).
// A field that is not a number is painted light red and nothing is sent; the dialog
// stays open and the next key press clears the mark.

#include "dialogs/borderless_dialog.h"

class ActiveLabel;
class ImageList;
class QLabel;
class QLineEdit;
class TMyBCP;

class TFCalibFreqChange : public BorderlessDialog
{
    Q_OBJECT

public:
    explicit TFCalibFreqChange(QWidget *parent = nullptr);

    // 0 = empty-tank point, 1 = full-tank point; kept between openings.
    int CalibPoint = 0;
    int ChangeResult = 0;

    ActiveLabel *const LbTitle;
    ActiveLabel *const ImgFClose;
    QLabel *const LbCalibTitle;
    ActiveLabel *const Image1;        // a picture of ImLiTanks
    QLabel *const LbCalibText;
    QLineEdit *const EdNewFreq;
    TMyBCP *const MBtnCancel;
    TMyBCP *const MBtnChange;
    const ImageList &ImLiTanks;       // 0 full tank, 1 empty tank

public slots:
    void FormShow() override;
    void MBtnChangeClick();
    void MBtnCancelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // Every key press in the frequency field takes the red mark away.
    void EdNewFreqKeyPress();
    void retranslateUi() override;
    // The title and the instruction of the point CalibPoint names.
    void ShowPointTexts();
};

// The manual calibration dialog, or null before CreateFCalibFreqChange().
extern TFCalibFreqChange *FCalibFreqChange;

// Creates FCalibFreqChange (once; later calls return the same dialog).
TFCalibFreqChange *CreateFCalibFreqChange(QWidget *parent);
