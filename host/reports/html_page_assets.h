// The HTML report's fixed parts: its style, the two tables' frames, and the
// script that renders, sorts and filters them.
#ifndef HOST_REPORTS_HTML_PAGE_ASSETS_H_
#define HOST_REPORTS_HTML_PAGE_ASSETS_H_

namespace reports {

extern const char kPageStyle[];
extern const char kPageTables[];
extern const char kPageScript[];

}  // namespace reports

#endif  // HOST_REPORTS_HTML_PAGE_ASSETS_H_
