#pragma once
// For tests only: from how many lines on build() builds half of a sheet's lines on a kept thread
// (512 unless set; SIZE_MAX builds every sheet on the caller's thread alone); how many previews
// readPreview took from the lines built as the workbook was read.
#include <cstddef>

namespace gvb::othersys::preview::testing {

void setBesideLines(std::size_t lines);
std::size_t followedPreviews();

}   // namespace gvb::othersys::preview::testing
