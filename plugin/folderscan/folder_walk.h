// Finding the PDF files of a folder, flat or through its subfolders, for the
// count before a folder run and for the run itself.
#ifndef PLUGIN_FOLDERSCAN_FOLDER_WALK_H_
#define PLUGIN_FOLDERSCAN_FOLDER_WALK_H_

#include <filesystem>
#include <functional>

#include "platform/folder_order.h"

namespace folderscan {

using platform::HasPdfExtension;

// A regular file, links followed, with a PDF extension. False when its status
// cannot be read (the entry vanished, for instance).
bool IsPdfFile(const std::filesystem::path& path);

// Whether links and junctions to folders are walked into.
enum class FolderLinks { kLeaveOut, kWalkInto };

using PdfFileVisitor = std::function<void(const std::filesystem::path& file)>;

// Calls `visit` with each PDF file of `folder`, each folder's entries in name
// order (platform::NameBefore), whatever order the file system lists them in; with
// `recursive`, a subfolder's files come where the subfolder's name falls
// among its siblings. Nothing is reported: a folder that cannot be
// listed is skipped, an entry that vanished is passed over, and an error
// while listing one folder ends that folder only. A listed entry with a PDF
// extension whose status cannot be read is visited, so that it is counted.
// A folder met again through a link is not walked a second time, so links
// back to an ancestor end.
void ForEachPdfFile(const std::filesystem::path& folder, bool recursive, FolderLinks links,
                    const PdfFileVisitor& visit);

}  // namespace folderscan

#endif  // PLUGIN_FOLDERSCAN_FOLDER_WALK_H_
