/*
 * Turns CGATS/IT8 text into checked characterisation data in two stages. readDataTable or
 * dataTableFromText loads the text through a Little CMS context that keeps the first error
 * message, with the C numeric locale set for the calling thread. tableOf copies the first table's
 * fields and cells out as strings and frees the handle. characterisationFromTable then finds the
 * CMYK and XYZ or Lab columns, converts and checks each cell, merges rows with equal tones into
 * one averaged patch, and indexes the paper and the solids. tableRows reads the same tables
 * loosely, one entry per row, for prediction input.
 */
#include "colour/CharacterisationSet.h"

#include "colour/Colorimetry.h"
#include "colour/ColourError.h"
#include "colour/Demichel.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "colour/LcmsLibrary.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace colour {

namespace {

// ToneFields follows Ink order, so an index into it is also the ink.
const char* const ToneFields[InkCount] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
const char* const XyzFields[3] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
const char* const LabFields[3] = {"LAB_L", "LAB_A", "LAB_B"};

// Exact, case-sensitive match; with duplicate names the first column wins; -1 when the field is
// absent.
int fieldIndex(const DataTable& table, const char* name)
{
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        if (table.fields[i] == name)
            return int(i);
    }
    return -1;
}

// A row shorter than the field list gives empty text, which fails conversion and throws NotANumber
// like any other non-number; NaN and infinities are rejected too, and the row is reported 1-based.
double number(const DataTable& table, std::size_t row, int column, const QString& file)
{
    const std::vector<std::string>& values = table.rows[row];
    const std::string text =
        std::size_t(column) < values.size() ? values[std::size_t(column)] : std::string();
    bool ok = false;
    const double value = QByteArray::fromStdString(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw ColourError(ColourError::Kind::NotANumber, file,
                          QString::fromStdString(table.fields[std::size_t(column)]), int(row) + 1);
    return value;
}

// Repeated patches are the same tone values to well below a tenth of a percent.
using PatchKey = std::array<long long, InkCount>;
// Rounds to thousandths of a percent, so 49.9996 and 50.0004 both give 50000 and merge into one
// patch.
PatchKey keyOf(const InkValues& tones)
{
    PatchKey key;
    for (int ink = 0; ink < InkCount; ++ink)
        key[ink] = std::llround(tones[ink] * 1000.0);
    return key;
}

// Per distinct tone key: where its patch sits in set.patches, the running XYZ total and how many
// rows went into it.
struct Sum {
    std::size_t index = 0;
    Xyz xyz;
    int count = 0;
};

// Little CMS's messages about the file, kept for the error the reader throws.
void keepMessage(cmsContext context, cmsUInt32Number, const char* text)
{
    // Only the first message is kept; later ones are dropped because the string is no longer
    // empty.
    auto* message = static_cast<std::string*>(lcms().contextUserData(context));
    if (message && message->empty() && text)
        *message = text;
}

struct ContextDeleter {
    void operator()(cmsContext context) const { lcms().deleteContext(context); }
};
struct TableDeleter {
    void operator()(void* table) const { lcms().it8Free(table); }
};

} // namespace

// Valid only on a set built by characterisationFromTable; the zero-filled default would name the
// first patch for every combination.
const MeasuredPatch& CharacterisationSet::primary(int combination) const
{
    return patches[std::size_t(primaryIndex[std::size_t(combination)])];
}

CharacterisationSet characterisationFromTable(const DataTable& table, const QString& file)
{
    int tones[InkCount];
    int xyz[3];
    int lab[3];
    QStringList missing;
    for (int ink = 0; ink < InkCount; ++ink) {
        tones[ink] = fieldIndex(table, ToneFields[ink]);
        if (tones[ink] < 0)
            missing << QLatin1String(ToneFields[ink]);
    }
    // XYZ wins when both column groups are complete; Lab is used only when one of the XYZ columns
    // is missing.
    bool haveXyz = true;
    bool haveLab = true;
    for (int i = 0; i < 3; ++i) {
        xyz[i] = fieldIndex(table, XyzFields[i]);
        lab[i] = fieldIndex(table, LabFields[i]);
        haveXyz = haveXyz && xyz[i] >= 0;
        haveLab = haveLab && lab[i] >= 0;
    }
    // All missing names are collected first, so a single error lists every absent field.
    if (!haveXyz && !haveLab)
        missing << QStringLiteral("XYZ_X XYZ_Y XYZ_Z or LAB_L LAB_A LAB_B");
    if (!missing.isEmpty())
        throw ColourError(ColourError::Kind::MissingField, file, missing.join(QLatin1String(", ")));

    CharacterisationSet set;
    set.file = file;
    set.descriptor = QString::fromStdString(table.descriptor).trimmed();
    set.rowCount = int(table.rows.size());
    std::map<PatchKey, Sum> sums;
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        MeasuredPatch patch;
        for (int ink = 0; ink < InkCount; ++ink) {
            patch.tones[ink] = number(table, row, tones[ink], file);
            // Inclusive bounds: 0 and 100 are both accepted.
            if (patch.tones[ink] < 0 || patch.tones[ink] > 100)
                throw ColourError(ColourError::Kind::OutOfRange, file, QLatin1String(ToneFields[ink]),
                                  int(row) + 1);
        }
        if (haveXyz) {
            double values[3];
            for (int i = 0; i < 3; ++i) {
                values[i] = number(table, row, xyz[i], file);
                if (values[i] < 0)
                    throw ColourError(ColourError::Kind::NegativeXyz, file, QLatin1String(XyzFields[i]),
                                      int(row) + 1);
            }
            patch.xyz = {values[0], values[1], values[2]};
        } else {
            // Lab is stored as XYZ: L must lie within 0..100, and a/b that would give negative or
            // non-finite XYZ are refused as impossible.
            Lab measured{number(table, row, lab[0], file), number(table, row, lab[1], file),
                         number(table, row, lab[2], file)};
            if (measured.L < 0 || measured.L > 100)
                throw ColourError(ColourError::Kind::OutOfRange, file, QLatin1String(LabFields[0]),
                                  int(row) + 1);
            patch.xyz = xyzFromLab(measured);
            const bool real = std::isfinite(patch.xyz.x) && std::isfinite(patch.xyz.y)
                              && std::isfinite(patch.xyz.z) && patch.xyz.x >= 0 && patch.xyz.y >= 0
                              && patch.xyz.z >= 0;
            if (!real)
                throw ColourError(ColourError::Kind::ImpossibleLab, file, {}, int(row) + 1);
        }
        // On a key's first row, index records patches.size() before the push, so it points at the
        // patch added on the next line; repeats only add to the sum, and the patch keeps the first
        // row's tones.
        Sum& sum = sums.try_emplace(keyOf(patch.tones), Sum{set.patches.size(), {}, 0}).first->second;
        if (sum.count == 0)
            set.patches.push_back(patch);
        sum.xyz.x += patch.xyz.x;
        sum.xyz.y += patch.xyz.y;
        sum.xyz.z += patch.xyz.z;
        ++sum.count;
    }
    // Replaces each patch's XYZ with the mean of its rows; two rows with Y 20 and 22 leave Y 21.
    for (const auto& entry : sums) {
        const Sum& sum = entry.second;
        set.patches[sum.index].xyz = {sum.xyz.x / sum.count, sum.xyz.y / sum.count, sum.xyz.z / sum.count};
    }

    QStringList missingSolids;
    bool paper = false;
    // Each combination's bits select the inks at 100 %: 5 means cyan and yellow solid, magenta and
    // black at 0.
    for (int combination = 0; combination < CombinationCount; ++combination) {
        InkValues solid{};
        for (int ink = 0; ink < InkCount; ++ink)
            solid[ink] = (combination >> ink) & 1 ? 100.0 : 0.0;
        const auto found = sums.find(keyOf(solid));
        if (found == sums.end()) {
            // A missing paper patch is not added to missingSolids; it is reported below as
            // NoPaperWhite, which is checked first.
            if (combination == 0)
                continue;
            missingSolids << QLatin1String(combinationKey(combination));
        } else {
            paper = paper || combination == 0;
            set.primaryIndex[std::size_t(combination)] = int(found->second.index);
        }
    }
    if (!paper)
        throw ColourError(ColourError::Kind::NoPaperWhite, file);
    if (!missingSolids.isEmpty())
        throw ColourError(ColourError::Kind::MissingSolids, file, missingSolids.join(QLatin1String(", ")));
    return set;
}

namespace {

// The first table of what Little CMS read, or Unreadable with its message.
DataTable tableOf(cmsHANDLE loaded, const std::string& message, const QString& file)
{
    // Owning the handle at once frees it on every throw below; a null handle means loading failed,
    // reported with the captured message.
    const std::unique_ptr<void, TableDeleter> it8(loaded);
    if (!it8)
        throw ColourError(ColourError::Kind::Unreadable, file, QString::fromStdString(message));

    DataTable table;
    // DESCRIPTOR is tried before FILE_DESCRIPTOR; an empty value counts as absent.
    for (const char* property : {"DESCRIPTOR", "FILE_DESCRIPTOR"}) {
        const char* value = lcms().it8Property(it8.get(), property);
        if (value && *value) {
            table.descriptor = value;
            break;
        }
    }
    char** names = nullptr;
    const int fieldCount = lcms().it8Fields(it8.get(), &names);
    // Little CMS takes many a file for a data set without a table in it
    // (binary junk among them): without fields it is not one.
    if (fieldCount <= 0 || !names)
        throw ColourError(ColourError::Kind::Unreadable, file, QString::fromStdString(message));
    for (int i = 0; i < fieldCount; ++i)
        table.fields.emplace_back(names[i] ? names[i] : "");
    // A missing, non-positive or implausibly large NUMBER_OF_SETS yields a table with fields but
    // no rows.
    const double sets = lcms().it8PropertyNumber(it8.get(), "NUMBER_OF_SETS");
    const int rowCount = sets > 0 && sets < 1e7 ? int(sets) : 0;
    table.rows.reserve(std::size_t(rowCount));
    for (int row = 0; row < rowCount; ++row) {
        std::vector<std::string> values;
        values.reserve(std::size_t(fieldCount));
        for (int column = 0; column < fieldCount; ++column) {
            const char* value = lcms().it8Value(it8.get(), row, column);
            // A null cell becomes empty text, which number() later rejects.
            values.emplace_back(value ? value : "");
        }
        table.rows.push_back(std::move(values));
    }
    return table;
}

// Little CMS keeps a data set's numbers as text it writes again with the C
// library's printf, which follows the process's numeric locale: under a
// German locale the window's (Qt sets it from the environment) "84.48" comes
// back as "84,48".  Reading under the C numeric locale, on this thread only
// and for as long as the reader runs, keeps the file's own numbers.
class ClassicNumbers {
public:
    // A copy of the global locale with only the numeric category set to "C", installed on this
    // thread; if newlocale fails nothing is switched and the destructor does nothing.
    ClassicNumbers()
        : m_classic(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE)))
        , m_previous(m_classic ? uselocale(m_classic) : nullptr)
    {
    }
    ~ClassicNumbers()
    {
        if (!m_classic)
            return;
        // The previous locale goes back before the classic one is freed, because a locale still in
        // use must not be freed.
        uselocale(m_previous);
        freelocale(m_classic);
    }
    // A copy would restore and free the same locale twice.
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    locale_t m_classic;
    locale_t m_previous;
};

using Context = std::unique_ptr<_cmsContext_struct, ContextDeleter>;

// The context holds a pointer to message, so message must outlive the returned context.
Context messageContext(std::string& message)
{
    Context context(lcms().createContext(nullptr, &message));
    lcms().setLogErrorHandler(context.get(), keepMessage);
    return context;
}

} // namespace

// Opening with QFile first reports a missing or unreadable file in the system's wording; a
// directory gets the EISDIR text instead of whatever the loader would say.
DataTable readDataTable(const QString& file)
{
    // A missing or unreadable file says so in the system's words.
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        throw ColourError(ColourError::Kind::Unreadable, file, probe.errorString());
    probe.close();
    if (QFileInfo(file).isDir())
        throw ColourError(ColourError::Kind::Unreadable, file, QString::fromLocal8Bit(std::strerror(EISDIR)));

    // Declaration order matters: destruction runs in reverse, so the context goes before the
    // message it writes to, and the locale comes back last.
    const ClassicNumbers numbers;
    std::string message;
    const Context context = messageContext(message);
    return tableOf(lcms().it8LoadFromFile(context.get(), QFile::encodeName(file).constData()), message, file);
}

// Same steps as readDataTable, without the file probe; name appears only in errors.
DataTable dataTableFromText(const QByteArray& text, const QString& name)
{
    const ClassicNumbers numbers;
    std::string message;
    const Context context = messageContext(message);
    return tableOf(lcms().it8LoadFromMem(context.get(), text.constData(), cmsUInt32Number(text.size())),
                   message, name);
}

// A looser reader than characterisationFromTable: tones are required, colour columns are optional,
// and nothing is range-checked, averaged or searched for solids; here Lab is preferred over XYZ.
std::vector<TableRow> tableRows(const DataTable& table, const QString& file)
{
    int tones[InkCount];
    QStringList missing;
    for (int ink = 0; ink < InkCount; ++ink) {
        tones[ink] = fieldIndex(table, ToneFields[ink]);
        if (tones[ink] < 0)
            missing << QLatin1String(ToneFields[ink]);
    }
    if (!missing.isEmpty())
        throw ColourError(ColourError::Kind::MissingField, file, missing.join(QLatin1String(", ")));
    int xyz[3];
    int lab[3];
    bool haveXyz = true;
    bool haveLab = true;
    for (int i = 0; i < 3; ++i) {
        xyz[i] = fieldIndex(table, XyzFields[i]);
        lab[i] = fieldIndex(table, LabFields[i]);
        haveXyz = haveXyz && xyz[i] >= 0;
        haveLab = haveLab && lab[i] >= 0;
    }
    // One output row per input row, in table order; rows of a table without complete colour
    // columns stay unmeasured with a zero Lab.
    std::vector<TableRow> rows(table.rows.size());
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        TableRow& out = rows[row];
        for (int ink = 0; ink < InkCount; ++ink)
            out.tones[ink] = number(table, row, tones[ink], file);
        // Lab as measured where the table has it: no round trip through XYZ.
        if (haveLab) {
            out.lab = {number(table, row, lab[0], file), number(table, row, lab[1], file),
                       number(table, row, lab[2], file)};
            out.measured = true;
        } else if (haveXyz) {
            out.lab = labFromXyz({number(table, row, xyz[0], file), number(table, row, xyz[1], file),
                                  number(table, row, xyz[2], file)});
            out.measured = true;
        }
    }
    return rows;
}

// Loading errors come from readDataTable, content errors from characterisationFromTable; both name
// the same file.
CharacterisationSet readCharacterisationSet(const QString& file)
{
    return characterisationFromTable(readDataTable(file), file);
}

} // namespace colour
