#pragma once

#include "ui/plots/RegistrationPlotData.h"

#include <QWidget>

namespace plots {

// The covered percentage against the distance of plate 2 from dot-on-dot, in
// micrometres: along a screen axis up to half a cell, and along the diagonal
// up to the centre of the cell (the maximum).
class ProfileView : public QWidget {
    Q_OBJECT

public:
    explicit ProfileView(QWidget* parent = nullptr);

    void setData(const RegistrationPlotData& data);
    QSize sizeHint() const override { return {340, 300}; }
    QSize minimumSizeHint() const override { return {240, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RegistrationPlotData m_data;
};

} // namespace plots
