/*
 * Wraps the engine's INI reader: SetIni stores the path before loading, GetString copies through a
 * fixed member buffer, GetBool builds on GetString, and GetPos and GetFloat build on the inherited
 * getValue.
 */
#include "OIniReader.h"

#include "OFHelper.h"

#include <strings.h>

bool OIniReader::SetIni(const char* path, KFileNeed need) {
    // A null path is stored as empty, so c_str() below always has a string to point at.
    this->path = path ? path : "";
    return setIni(this->path.c_str(), need);
}

std::string OIniReader::GetString(const char* section, const char* key) {
    getString(section, key, result, sizeof result);
    return result;
}

pos2 OIniReader::GetPos(const char* section, const char* name) {
    return pos2{float(getValue(section, Format("%sX", name).c_str(), 0)),
                float(getValue(section, Format("%sY", name).c_str(), 0))};
}

bool OIniReader::GetBool(const char* section, const char* key) {
    std::string value = GetString(section, key);
    return strcasecmp(value.c_str(), "true") == 0 || value == "1";
}

float OIniReader::GetFloat(const char* section, const char* key, float defaultValue) {
    // The default goes in as thousandths and comes back divided: 0.25 passes 250 and returns 0.25;
    // any finer fraction is cut off.
    return float(getValue(section, key, long(defaultValue * 1000.0f))) / 1000.0f;
}
