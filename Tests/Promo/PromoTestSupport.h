#pragma once

#include "PrivateKernelTestSupport.h"

#include "ImageTestFiles.h"
