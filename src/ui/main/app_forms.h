#pragma once
// Program start: the sensor object and the forms, in their order. Shared by the
// program and the interface tests, which start and stop the forms more than once.

// Creates DUT (address 255, nothing connected) if it does not exist yet, then the
// forms FMain, FLogs, FAbout, FMyMsgDlg, FDevSel and FCalibFreqChange, and connects the serial link's
// debug lines to FLogs. Call once the application object exists.
void CreateForms();

// Deletes the forms (in reverse order) and resets their globals; DUT stays.
void DestroyForms();
