#pragma once
// The tank calibration certificate: the document the installer hands the customer,
// tying a calibration session's table to the vehicle, the sensors, the date and the
// method. It is painted with QtGui only (a QPdfWriter for the file, a QPrinter for the
// window's preview and the paper), so fls-cli makes it too, on the offscreen platform.
//
// A4 portrait, laid out in points from the paper's corner: margins left 48, right 36,
// top and bottom 30. Every page has a header (the certificate's number and date) and a
// footer (the number again and "Страница x из n"). The first page starts with the title;
// then follow, each starting a new page only when it does not fit: the general
// information (company, customer, vehicle, tank), the sensors, the method, the
// measured rows (flowing over pages with the header row repeated), the table each
// sensor gets with its checksum, the curve of each sensor, the deviations and remarks,
// and the signatures with the place for the stamp.
//
// The texts follow the interface: Russian, or English when the program's catalogue is
// installed (context "TankCertificate"); numbers and dates follow the same language
// (dd.MM.yyyy and a decimal comma, or yyyy-MM-dd and a decimal point). The page
// count depends on the session only, not on the device painted on.
//
// Text needs fonts: every function here wants a QGuiApplication (fls-cli makes one on
// the offscreen platform). The font is DejaVu Sans (fonts-dejavu-core), Liberation Sans
// after it.

#include "tank_session.h"

#include <QString>

class QPagedPaintDevice;

// Sets the device to the certificate's page: A4 portrait, the whole sheet paintable
// (the certificate keeps its own margins).
void SetupTankCertificatePage(QPagedPaintDevice *dev);

// Paints every page of the certificate of `s` on `dev` (set up by
// SetupTankCertificatePage; on another page layout the paintable area's corner is
// taken as the paper's). Returns the number of pages painted, 0 when the device cannot
// be painted on.
int PaintTankCertificate(QPagedPaintDevice *dev, const TankSession::Session &s);

// How many pages the certificate of `s` takes (at least one).
int TankCertificatePageCount(const TankSession::Session &s);

// Writes the certificate as a PDF to `path`, the one safe way (safe_save.h): the
// old file stays as it was on any failure, and no partial file is left. On failure
// returns false and, if `error` is given, puts there why (the system's reason).
bool SaveTankCertificatePdf(const QString &path, const TankSession::Session &s, QString *error = nullptr);
