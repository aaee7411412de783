if(NIMBARRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz preset (clang): everything carries libFuzzer's coverage
# instrumentation, and the fuzz programs link its driver.
if(NIMBARRA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
