// The remote content catalogue and the bundle archive index: any bytes give a catalogue that
// writes and parses back to the same document, or an error; never a crash or a read outside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/content/BundleArchive.h"
#include "platform/content/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    content::CatalogueParse parsed = content::ParseCatalogue(text);
    if (parsed.catalogue) {
        if (!parsed.error.empty()) std::abort();
        const std::string written = content::WriteCatalogue(*parsed.catalogue);
        content::CatalogueParse again = content::ParseCatalogue(written);
        if (!again.catalogue || content::WriteCatalogue(*again.catalogue) != written) std::abort();
    } else if (parsed.error.empty()) {
        std::abort();
    }

    std::istringstream in{std::string(text)};
    content::ArchiveRead read = content::ReadArchiveIndex(in, size);
    if (read.index) {
        for (const content::ArchiveEntry& e : read.index->entries) {
            if (read.index->dataStart + e.offset + e.length > size) std::abort();
            std::vector<std::uint8_t> out;
            std::string error;
            if (!content::ReadArchiveEntry(in, *read.index, e, out, error)) std::abort();
        }
    }
    return 0;
}
