#pragma once

#include <QString>

namespace testutils {

// The folder beside the programs, holding DATASTRUC/, DEMODATA/ and Rapporten/.
QString outputDir();
QString templateFile();
QString demoFile();
// Where tests leave files for a person to look at (screenshots, exports).
QString testOutputDir();

} // namespace testutils
