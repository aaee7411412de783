// The digest that the system's md5sum gives for a text: an oracle that shares
// no code with ours. "" when md5sum cannot be run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

inline std::string md5sumOfFile(const std::string& path)
{
    std::string command = "md5sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    char line[256] = {};
    std::string out = std::fgets(line, sizeof line, pipe) ? std::string(line) : std::string();
    pclose(pipe);
    return out.size() >= 32 ? out.substr(0, 32) : "";
}

inline std::string md5sumOfText(const std::string& text)
{
    char path[] = "/tmp/nimbarra-md5-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return "";
    ::close(fd);
    std::ofstream(path, std::ios::binary) << text;
    std::string digest = md5sumOfFile(path);
    std::remove(path);
    return digest;
}
