# The bundle-information keys are compiled in as a JSON resource made from these cache options.
# In a development build an environment variable of the same name overrides each key at run time, and
# PALVINE_TRUSTED_CERTIFICATE adds a certificate trusted for the service's host; a release build reads
# neither.
option(PALVINE_DEVELOPMENT_OVERRIDES "Let environment variables override bundle information and trust" OFF)

set(PalvineAPIBaseURL "" CACHE STRING "The service's base address (https)")
set(PalvineEnvironment "production" CACHE STRING "The service environment's name")
set(PalvineAppGroup "palvine.group" CACHE STRING "The application group shared with the widget host")
set(PalvinePersonalTeam OFF CACHE BOOL "Build without the capabilities a personal team cannot sign")
set(PalvineAppleSignIn OFF CACHE BOOL "Offer Sign in with Apple")
set(PalvineGoogleClientID "" CACHE STRING "The outside OAuth provider's client identifier")
set(PALVINE_APNS_ENVIRONMENT "" CACHE STRING "The push environment sent with the device token")
set(CFBundleIdentifier "app.palvine.Palvine" CACHE STRING "The application's identifier")
set(CFBundleVersion "1" CACHE STRING "The client build number")
set(CFBundleShortVersionString "${PROJECT_VERSION}" CACHE STRING "The application's version")

# Text values are escaped for JSON; an empty option leaves its key out.
set(_bundle_json "{}")
foreach(key PalvineAPIBaseURL PalvineEnvironment PalvineAppGroup PalvineGoogleClientID
            PALVINE_APNS_ENVIRONMENT CFBundleIdentifier CFBundleVersion CFBundleShortVersionString)
  if(NOT "${${key}}" STREQUAL "")
    string(REPLACE "\\" "\\\\" _text "${${key}}")
    string(REPLACE "\"" "\\\"" _text "${_text}")
    string(JSON _bundle_json SET "${_bundle_json}" "${key}" "\"${_text}\"")
  endif()
endforeach()
# The switches are read as the texts "YES" and "NO", not as JSON booleans.
foreach(key PalvinePersonalTeam PalvineAppleSignIn)
  if(${key})
    string(JSON _bundle_json SET "${_bundle_json}" "${key}" "\"YES\"")
  else()
    string(JSON _bundle_json SET "${_bundle_json}" "${key}" "\"NO\"")
  endif()
endforeach()
# @ONLY and a single reference: the values themselves are not scanned for variables again.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/generated/bundle/BundleInfo.json" CONTENT "@_bundle_json@\n" @ONLY)
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/generated/bundle/BundleInfo.qrc" CONTENT
"<RCC><qresource prefix=\"/Platform\"><file>BundleInfo.json</file></qresource></RCC>\n")
