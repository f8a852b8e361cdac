if(QUELVAR_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "QUELVAR_SANITIZE needs clang (for libFuzzer): configure with CC=clang CXX=clang++")
    endif()
    set(quelvar_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${quelvar_sanitizers})
    add_link_options(${quelvar_sanitizers})
    # Coverage for libFuzzer in all our code, not only in the fuzz targets'
    # own sources: without it the fuzzers cannot see which inputs reach new
    # paths of the readers in the libraries they link.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
