#pragma once
// Where the name an export is given leads: the file the export writes.
//
// A symbolic link is written through, however many links lead on from it: the new file
// takes the place of the file the last one names, in that file's folder, and the links stay
// as they were. A link replaced by a file would leave the file it led to (in a synced
// folder, say) without the recipes, and the brewer would find them in neither place. A link
// to a file not there yet, in a folder that is, makes that file, as a save through it does.
//
// A name that leads into no folder is refused (as CannotWriteExport, naming the name given):
// 'The folder "<folder>" does not exist.' for a folder that never existed (one removed once
// the export has begun is said to be gone, ExportWorkingFile.h); 'It is a link to "<file>",
// and the folder "<folder>" does not exist.'; and links that lead back to one of them, 'It
// is a link, and the links it leads through go round in a circle.'.
#include <QFileInfo>

// The file the export of chosen (an absolute path) writes: chosen itself where it is no link.
QFileInfo ExportDestination(const QFileInfo &chosen);
