# One interface target carries the language level, warnings, Qt defines and sanitizers.
add_library(tavo_options INTERFACE)
target_compile_features(tavo_options INTERFACE cxx_std_20)
target_compile_options(tavo_options INTERFACE -Wall -Wextra -Wpedantic)
# The test build turns them into errors, so a warning never lands.
option(TAVO_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
if(TAVO_WARNINGS_AS_ERRORS)
    target_compile_options(tavo_options INTERFACE -Werror)
endif()
target_compile_definitions(tavo_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_KEYWORDS
    QT_USE_QSTRINGBUILDER)

if(TAVO_SANITIZE)
    target_compile_options(tavo_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(tavo_options INTERFACE -fsanitize=address,undefined)
endif()
