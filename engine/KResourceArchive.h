#pragma once
// A tar file as an archive of members. Only regular files are members: folders, links and
// every other entry type are skipped. Names are compared case-sensitively against the
// 100-byte name field; the ustar prefix field is not used.

#include "KResource.h"

class KResourceArchive : public KResource {
public:
    // Opens the member called path (backslashes count as slashes): K_RES_NOTFOUND at the
    // end-of-archive block, K_RES_READERROR when the archive ends early or a member runs
    // past its end.
    int openResource(const char* path, KResource* reader) override;
};
