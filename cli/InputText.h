#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace cli {

// A batch's input as UTF-8 text, however the input is cut into pieces.  A
// byte-order mark at its very start says how it is encoded: UTF-8's is
// dropped, and after UTF-16's (either byte order) the text is converted to
// UTF-8, an unpaired surrogate or a last odd byte becoming U+FFFD.  Without a
// mark the input is passed on as it is, to be read as UTF-8; the same bytes
// anywhere but at the start are text.
class InputText {
public:
    using Out = std::function<void(std::string_view)>;

    void feed(std::string_view piece, const Out& out);
    // The end of the input.
    void finish(const Out& out);

private:
    enum class Encoding { Undecided, Utf8, Utf16LittleEndian, Utf16BigEndian };

    void decide();
    void convert(std::string_view piece, const Out& out);
    void takeUnit(char16_t unit);
    void append(char32_t codePoint);

    Encoding m_encoding = Encoding::Undecided;
    std::string m_start;          // the first bytes, until they show whether they are a mark
    int m_pendingByte = -1;       // the first byte of a UTF-16 unit whose second is still to come
    char16_t m_highSurrogate = 0; // waiting for its low surrogate
    std::string m_converted;      // storage kept from one piece to the next
};

} // namespace cli
