// The colour layer beyond Little CMS's reader: a data table of any fields and
// values goes through the checks, the averaging of repeats and the model's
// fit, and the fitted model predicts a few colours.  Only ColourError may come
// out; a fitted model must give finite, non-negative XYZ and coverages within
// 0..1 for any tone values.
//
// The input: one byte choosing the colour fields, then the sixteen solid
// combinations' colours (so that most inputs reach the fit), then further rows
// of four tone values and a colour each.  A value byte with its top bit set
// puts a raw text field (or a number beyond the ranges) there instead.
#include "colour/CharacterisationSet.h"
#include "colour/ColourError.h"
#include "colour/PrintModel.h"
#include "colour/Swatch.h"
#include "fuzz/FuzzInput.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string field(FuzzInput& input, double scale)
{
    const std::uint8_t kind = input.take<std::uint8_t>();
    const std::uint16_t raw = input.take<std::uint16_t>();
    if (kind & 0x80) {
        static const char* const odd[] = {"",      "x",  "nan",      "inf", "-0",
                                          "1e308", "-1", "100.0001", "1,5", " 7 "};
        return odd[raw % (sizeof odd / sizeof *odd)];
    }
    return std::to_string(double(raw) / 65535.0 * scale);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    colour::DataTable table;
    const std::uint8_t layout = input.take<std::uint8_t>();
    table.fields = {"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    if (layout & 1)
        table.fields.insert(table.fields.end(), {"XYZ_X", "XYZ_Y", "XYZ_Z"});
    if (layout & 2)
        table.fields.insert(table.fields.end(), {"LAB_L", "LAB_A", "LAB_B"});
    if (layout & 4)
        table.fields.erase(table.fields.begin() + 1 + (layout >> 3) % 4);

    auto row = [&](const std::array<std::string, 4>& tones) {
        std::vector<std::string> values{std::to_string(table.rows.size() + 1)};
        for (std::size_t i = 1; i < table.fields.size(); ++i) {
            const std::string& name = table.fields[i];
            if (name.rfind("CMYK_", 0) == 0)
                values.push_back(tones[std::size_t(std::string("CMYK").find(name[5]))]);
            else
                values.push_back(field(input, name == "LAB_A" || name == "LAB_B" ? 128.0 : 100.0));
        }
        table.rows.push_back(std::move(values));
    };
    for (int combination = 0; combination < 16; ++combination) {
        std::array<std::string, 4> tones;
        for (int ink = 0; ink < 4; ++ink)
            tones[std::size_t(ink)] = (combination >> ink) & 1 ? "100" : "0";
        row(tones);
    }
    while (input.restSize() > 0 && table.rows.size() < 400) {
        std::array<std::string, 4> tones;
        for (std::string& tone : tones) {
            // Mostly the levels charts use, so that ramps and pairs form.
            const std::uint8_t level = input.take<std::uint8_t>();
            tone = level & 0x80 ? field(input, 120.0) : std::to_string((level % 11) * 10);
        }
        row(tones);
    }

    try {
        const colour::CharacterisationSet set = colour::characterisationFromTable(table, "fuzz.ti3");
        colour::tableRows(table, "fuzz.ti3");
        const colour::PrintModel model = colour::PrintModel::fit(set);
        for (const colour::InkValues tones :
             {colour::InkValues{0, 0, 0, 0}, colour::InkValues{100, 100, 100, 100},
              colour::InkValues{50, 25, 75, 10}, colour::InkValues{3, 97, 0, 100}}) {
            const colour::InkValues coverages = model.effectiveCoverages(tones);
            for (double coverage : coverages)
                check(coverage >= 0 && coverage <= 1);
            const colour::Xyz xyz = model.colourOfTones(tones);
            for (double channel : {xyz.x, xyz.y, xyz.z})
                check(std::isfinite(channel) && channel >= 0);
            const colour::Swatch swatch = colour::predictSwatch(model, tones, false);
            check(std::abs(swatch.layers[0] + swatch.layers[1] + swatch.layers[2] + swatch.layers[3]
                           + swatch.layers[4] - 100)
                  < 1e-6);
        }
    } catch (const colour::ColourError&) {
        // A table the model cannot use is refused, which is what it should do.
    }
    return 0;
}
