/*
 * Gives dataset kinds neutral defaults to inherit, false, zero or empty, so each overrides just
 * what it supports; openProject alone does work, passing its path to open.
 */
#include "project/dataset/OrvaneDataset.h"

OrvaneDataset::~OrvaneDataset() = default;

bool OrvaneDataset::frames(std::vector<SPtr<Tarnel::MapFrame>>& /*out*/)
{
    return false;
}

float OrvaneDataset::progress()
{
    return 0;
}

bool OrvaneDataset::reserved12()
{
    return false;
}

bool OrvaneDataset::isOnline()
{
    return false;
}

bool OrvaneDataset::setObjectHandle(Tarnel::GObjectHandle* /*handle*/)
{
    return false;
}

LiveStatus OrvaneDataset::liveStatus()
{
    return LiveStatus();
}

// Only the path reaches open, so contents.cancelled cannot end this default early; a kind that
// needs that overrides it.
bool OrvaneDataset::openProject(const std::string& path, const ProjectContents& /*contents*/)
{
    return open(path);
}

void OrvaneDataset::rewind() {}

void OrvaneDataset::handOutHeldFrames() {}
