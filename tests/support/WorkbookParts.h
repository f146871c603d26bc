#pragma once
// Hand-made workbook packages for the readers' tests: parts zipped in memory, and the standard parts
// of a one-sheet workbook around a sheet's rows.
#include <map>
#include <string>

namespace gvb::test {

using Parts = std::map<std::string, std::string>;

// Zips parts into an archive held in memory (very large parts stored, to keep the tests quick).
// `encryptedPart` gets AES encryption; `storedPart` is stored as it is.
std::string zipParts(const Parts& parts, const std::string& encryptedPart = {}, const std::string& storedPart = {});

extern const char* const kPackageRels;   // _rels/.rels pointing at xl/workbook.xml
std::string workbookRels(const std::string& extra = {});
std::string workbookXml(const std::string& sheets = R"(<sheet name="Hoja1" sheetId="1" r:id="rId1"/>)",
                        const std::string& pr = {});
std::string sheetXml(const std::string& data);
// The package of one sheet holding `sheetData` (its <row> elements), with `shared` strings and
// `styles`; `extra` parts replace or add to them.
std::string oneSheetBook(const std::string& sheetData, const std::string& shared, const std::string& styles,
                         const Parts& extra = {});

}  // namespace gvb::test
