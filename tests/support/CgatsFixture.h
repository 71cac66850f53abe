#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

// Small CGATS data sets written by the tests themselves, and a made-up press
// to fill them: a press whose colours follow the colour model's own family
// (Yule-Nielsen n = 2, Demichel, one dot gain curve), so that a fit can be
// held to the numbers it was made from.
struct CgatsFixture {
    QByteArray descriptor = "Test press";
    QList<QByteArray> fields{"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "XYZ_X", "XYZ_Y", "XYZ_Z"};
    // The values of each row in the order of `fields`; text, so that a test
    // can put anything in.
    QList<QList<QByteArray>> rows;

    QByteArray text() const
    {
        QByteArray out = "CGATS.17\nDESCRIPTOR \"" + descriptor + "\"\nNUMBER_OF_FIELDS "
                         + QByteArray::number(fields.size() + 1) + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
        for (const QByteArray& field : fields)
            out += ' ' + field;
        out += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + QByteArray::number(rows.size()) + "\nBEGIN_DATA\n";
        for (int row = 0; row < rows.size(); ++row) {
            out += QByteArray::number(row + 1);
            for (const QByteArray& value : rows[row])
                out += ' ' + value;
            out += '\n';
        }
        return out + "END_DATA\n";
    }

    bool writeTo(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text()) >= 0 && file.flush();
    }
};

struct MadePress {
    double n = 2.0;
    double gain = 0.15; // the dot gain at 50 % is gain / 4 of the paper

    // Paper, and each ink's share of X, Y and Z it lets through.
    std::array<double, 3> paper{85.0, 88.0, 75.0};
    std::array<std::array<double, 3>, 4> filters{{
        {0.20, 0.30, 0.75}, // cyan
        {0.60, 0.25, 0.40}, // magenta
        {0.85, 0.80, 0.08}, // yellow
        {0.05, 0.05, 0.05}, // black
    }};

    double coverage(double tone) const
    {
        const double t = tone / 100.0;
        return std::clamp(t + gain * t * (1 - t), 0.0, 1.0);
    }

    std::array<double, 3> xyz(const std::array<double, 4>& tones) const
    {
        std::array<double, 3> out{};
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int combination = 0; combination < 16; ++combination) {
                double area = 1;
                double primary = paper[c];
                for (int ink = 0; ink < 4; ++ink) {
                    const double a = coverage(tones[ink]);
                    const bool present = (combination >> ink) & 1;
                    area *= present ? a : 1 - a;
                    if (present)
                        primary *= filters[ink][c];
                }
                sum += area * std::pow(primary, 1 / n);
            }
            out[c] = std::pow(sum, n);
        }
        return out;
    }

    // Every combination of the given tone values for the four inks, in the
    // fields of a CgatsFixture.
    QList<QList<QByteArray>> rows(const QList<double>& levels) const
    {
        QList<QList<QByteArray>> out;
        for (double c : levels)
            for (double m : levels)
                for (double y : levels)
                    for (double k : levels) {
                        const std::array<double, 3> colour = xyz({c, m, y, k});
                        out.append({QByteArray::number(c), QByteArray::number(m), QByteArray::number(y),
                                    QByteArray::number(k), QByteArray::number(colour[0], 'f', 4),
                                    QByteArray::number(colour[1], 'f', 4),
                                    QByteArray::number(colour[2], 'f', 4)});
                    }
        return out;
    }
};
