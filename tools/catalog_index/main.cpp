// Writes where each language's texts lie in the catalog built into the program, so that a start
// reads its language there without walking the whole document:
//   catalog_index <catalog.json> <index.inc>
// A document that is not a plain catalog gets an empty index, and is then walked at run time.

#include "store/json_scan.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

using namespace numerology;

namespace {

bool plainCode(std::string_view code)
{
    if (code.empty() || code.size() > 16)
        return false;
    for (const char c : code) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: catalog_index <catalog.json> <index.inc>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "catalog_index: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string document((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());

    // The last member of a language is the one a reader keeps.
    std::map<std::string_view, std::string_view> spans;
    bool plain = false;
    if (const auto members = objectMembers(document)) {
        plain = true;
        for (const auto& [code, value] : *members) {
            plain = plain && value.front() == '{' && plainCode(code);
            spans[code] = value;
        }
    }
    if (!plain)
        spans.clear();

    std::ostringstream out;
    out << "// Written by catalog_index from the built-in catalog when the program is built.\n";
    out << "constexpr std::size_t builtinCatalogSize = " << (plain ? document.size() : 0) << ";\n";
    out << "constexpr std::array<BuiltinLanguage, " << spans.size() << "> builtinLanguages{{\n";
    for (const auto& [code, value] : spans) {
        out << "    {\"" << code << "\", " << std::size_t(value.data() - document.data()) << ", "
            << value.size() << "},\n";
    }
    out << "}};\n";

    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    return file ? 0 : 1;
}
