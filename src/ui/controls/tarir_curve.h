#pragma once
// The volume table drawn as a curve beside its grid: litres over the sensor value, one
// point per row whose two cells are values. A pair that breaks the strictly increasing
// order (the volume or the value does not rise from the row before) is drawn in red;
// the sensor's current value is a vertical line, with the volume the table gives for
// it marked on the curve when the value lies inside the table. The axis titles follow
// the interface language. Drawn by our own chart (plot_chart.h): series 0 is the
// curve with its red segments, series 1 the rows' dots, marker 0 the live value.

#include "tarir_table.h"

#include "controls/plot_chart.h"

#include <optional>

class TarirCurve : public PlotChart {
    Q_OBJECT

public:
    explicit TarirCurve(QWidget *parent = nullptr);

    // Redraws the curve from the rows (cells that are not values are left out).
    void SetRows(const Tarir::TableRows &rows);
    // The live sensor value (N or F, as the table holds); nullopt hides the marker.
    void SetLiveValue(std::optional<quint32> value);

    // What is drawn, for the tests: the points in row order, the pairs drawn red
    // (index of the second row of each, 0-based), the live marker's volume if shown.
    const QList<QPointF> &Points() const { return points_; }
    const QList<int> &BadPairs() const { return badPairs_; }
    std::optional<double> LiveVolume() const { return liveVolume_; }

    QSize sizeHint() const override { return {360, 300}; }

    // The axis titles in the current language.
    void Retext();

protected:
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void UpdateAxes();
    void UpdateLive();

    QList<QPointF> points_;
    QList<int> badPairs_;
    std::optional<quint32> live_;
    std::optional<double> liveVolume_;
};
