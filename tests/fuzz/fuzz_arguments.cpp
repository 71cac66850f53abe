// tessellon-calc's argument parsing on any list of arguments.  The input is
// cut at zero bytes into arguments; an argument that starts with a byte below
// 0x20 starts with the option of the table that byte picks instead, so the
// fuzzer meets every option, with and without "=value", from the first run.
// A parse that succeeds (four plate values, or two tints with --tints, and a
// known dot shape) must hold values within their ranges, in lpi and µm, and give the same options again
// when written back as arguments; a parse that fails must say what is wrong
// with something the user typed.
#include "cli/ColourOptions.h"
#include "cli/Options.h"
#include "model/AnalysisSettings.h"
#include "model/PressUnits.h"
#include "model/Registration.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr int MaxArguments = 24;

QStringList argumentsFrom(const std::uint8_t* data, std::size_t size)
{
    const std::vector<cli::OptionEntry>& table = cli::optionTable();
    QStringList arguments;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size && arguments.size() < MaxArguments; ++i) {
        if (i < size && data[i] != 0)
            continue;
        QByteArray bytes(reinterpret_cast<const char*>(data + start), qsizetype(i - start));
        if (!bytes.isEmpty() && std::uint8_t(bytes.front()) < 0x20)
            bytes.replace(0, 1, table[(std::uint8_t(bytes.front()) - 1u) % table.size()].name);
        arguments << QString::fromUtf8(bytes);
        start = i + 1;
    }
    return arguments;
}

// The same options written as arguments in one canonical form.
QStringList written(const cli::Options& options)
{
    const char* formats[] = {"text", "csv", "json"};
    QStringList arguments{QStringLiteral("--format=") + formats[int(options.format)]};
    if (options.userLocale)
        arguments << QStringLiteral("--locale");
    if (options.registration)
        arguments << QStringLiteral("--registration")
                  << QStringLiteral("--ruling=") + QString::number(options.analysis.rulingLpi, 'g', 17)
                  << QStringLiteral("--sigma=") + QString::number(options.analysis.sigmaMicrometres, 'g', 17)
                  << QStringLiteral("--shape=") + model::dotShapeName(options.analysis.shape);
    if (options.tints)
        arguments << QStringLiteral("--tints");
    if (options.mode == cli::Options::Mode::Batch)
        arguments << QStringLiteral("--batch=") + options.batchPath;
    arguments << QStringLiteral("--") << options.values;
    return arguments;
}

bool same(const cli::Options& a, const cli::Options& b)
{
    return a.mode == b.mode && a.values == b.values && a.batchPath == b.batchPath && a.format == b.format
           && a.userLocale == b.userLocale && a.registration == b.registration
           && a.analysis.rulingLpi == b.analysis.rulingLpi
           && a.analysis.sigmaMicrometres == b.analysis.sigmaMicrometres && a.tints == b.tints
           && a.analysis.shape == b.analysis.shape && a.analysis.gridSize == b.analysis.gridSize;
}

// A colour request is one of: the list of conditions, a swatch, predictions
// of a file's rows, or the colour of the registration analysis's pair.
void checkColourAccepted(const cli::Options& options)
{
    const cli::ColourOptions& colour = options.colour;
    if (colour.listConditions) {
        check(colour.condition.isEmpty() && !colour.cmyk && colour.predictPath.isEmpty()
              && colour.inks.isEmpty() && options.values.isEmpty());
        return;
    }
    check(!colour.condition.isEmpty());
    if (options.registration) {
        check(!colour.cmyk && colour.predictPath.isEmpty() && !colour.effective && !colour.tacLimit);
        // Without --inks a batch's rows name them.
        check(colour.inks.isEmpty()
                  ? !options.batchPath.isEmpty()
                  : colour.inks.size() == 2 && colour.inks[0] != colour.inks[1]
                        && cli::isInkName(colour.inks[0]) && cli::isInkName(colour.inks[1]));
        return;
    }
    check(colour.inks.isEmpty() && colour.cmyk != !colour.predictPath.isEmpty());
    check(options.values.size() == (colour.cmyk ? 4 : 0));
    check(!colour.tacLimit || colour.cmyk);
}

void checkAccepted(const cli::Options& options)
{
    using Mode = cli::Options::Mode;
    if (options.mode == Mode::Help || options.mode == Mode::Version)
        return;
    if (options.colour.asked()) {
        checkColourAccepted(options);
        return;
    }
    // Two tints with --tints, which always has the registration analysis.
    check(!options.tints || options.registration);
    check(options.mode == Mode::Single
              ? options.values.size() == (options.tints ? 2 : 4) && options.batchPath.isEmpty()
              : options.values.isEmpty() && !options.batchPath.isEmpty());
    check(int(options.format) >= 0 && int(options.format) <= 2);
    // What the registration analysis is given: a ruling and a register error
    // within their ranges, whatever unit they came in, never "-0", and
    // settings the model's check takes.
    const model::AnalysisSettings& analysis = options.analysis;
    check(analysis.rulingLpi >= model::MinimumRulingLpi && analysis.rulingLpi <= model::MaximumRulingLpi);
    check(analysis.sigmaMicrometres >= model::MinimumSigmaMicrometres
          && analysis.sigmaMicrometres <= model::MaximumSigmaMicrometres
          && !std::signbit(analysis.sigmaMicrometres));
    check(!model::validate(analysis));
    if (!options.registration)
        check(analysis.rulingLpi == model::DefaultRulingLpi
              && analysis.sigmaMicrometres == model::DefaultSigmaMicrometres
              && analysis.shape == model::DotShape::SimpleDot);
    check(model::dotShapeFromName(model::dotShapeName(analysis.shape)) == analysis.shape);

    const cli::ParsedOptions again = cli::parseArguments(written(options), {});
    check(again.options && same(*again.options, options));
}

// One line that names an option or a value as typed (control characters
// escaped), or says how many values there were.
void checkError(const QString& error, const QStringList& arguments)
{
    check(!error.isEmpty());
    for (const QChar c : error)
        check(c.unicode() >= 0x20 && !(c.unicode() >= 0x7F && c.unicode() <= 0x9F)
              && c != QChar::LineSeparator && c != QChar::ParagraphSeparator);
    if (error.startsWith(QLatin1String("expected four values"))
        || error.startsWith(QLatin1String("expected two tints")))
        return;
    bool named = false;
    for (const QString& argument : arguments) {
        const QString name =
            argument.startsWith(QLatin1Char('-')) ? argument.section(QLatin1Char('='), 0, 0) : argument;
        named = named || (!name.isEmpty() && error.contains(cli::shownArgument(name)));
    }
    check(named);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList arguments = argumentsFrom(data, size);
    const cli::ParsedOptions parsed = cli::parseArguments(arguments, {});
    if (parsed.options)
        checkAccepted(*parsed.options);
    else
        checkError(parsed.error, arguments);
    return 0;
}
