#pragma once

// The SpiderMonkey headers the script host and the bindings use. Precompiled
// for the scripting module only; never include this from an engine header
// outside engine/scripting/.
#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/ArrayBuffer.h>
#include <js/BuildId.h>
#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GCAPI.h>
#include <js/GlobalObject.h>
#include <js/Initialization.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/SourceText.h>
#include <js/Transcoding.h>
#include <js/Warnings.h>
#include <js/experimental/JSStencil.h>
