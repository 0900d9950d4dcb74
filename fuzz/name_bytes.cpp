// Names are arbitrary bytes: converting one to text and back must give the same
// bytes, and encoding that text (escapes included) for any export code page must
// never fail or touch memory it should not.
#include "platform/CodePage.h"
#include "platform/NameBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QString text = platform::NameToQString(bytes);
    if (platform::QStringToName(text) != bytes)
        std::abort();

    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    for (platform::CodePage cp :
         {platform::CodePage::Cp932, platform::CodePage::EucJp, platform::CodePage::Utf8,
          platform::CodePage::Utf16Le, platform::CodePage::Utf16Be}) {
        bool lossless = true;
        const QByteArray encoded = platform::EncodeText(text, cp, &lossless);
        if (encoded.isEmpty() != text.isEmpty() && cp != platform::CodePage::EucJp)
            std::abort(); // every character gives at least a "?"
        platform::DecodeText(encoded, cp);
        platform::DecodeText(raw, cp); // and the reader side on hostile bytes
    }
    QByteArray sjis = raw;
    platform::SjisToEuc(sjis);
    return 0;
}
