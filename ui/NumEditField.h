#pragma once

#include "controls/NumEdit.h"
#include "model/PlateChecks.h"

// A numeric field of the main window as the plate checks see it.
class NumEditField final : public model::NumericField {
public:
    explicit NumEditField(TNumEdit& edit)
        : m_edit(edit)
    {
    }

    long double value() const override { return m_edit.eValue(); }
    void writeText(const QString& text) override { m_edit.setText(text); }
    long double maxValue() const override { return m_edit.MaxValue(); }

private:
    TNumEdit& m_edit;
};
