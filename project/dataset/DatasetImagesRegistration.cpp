// Registers the image dataset for ".imgs" when the library is loaded, so that
// the factory knows the kind before main runs.

#include "framework/dataset/DatasetFactory.h"
#include "project/dataset/DatasetImages.h"

namespace {

SPtr<Tarnel::Dataset> createDatasetImages()
{
    return std::make_shared<DatasetImages>();
}

const bool registered = Tarnel::DatasetFactory::Instance().Register("imgs", createDatasetImages);

}  // namespace
