# The ticker tests compare the unscrambled texts with the texts the build
# scrambled.
target_compile_definitions(test_${name} PRIVATE
  VELDRIX_TICKER_TEXTS="${CMAKE_SOURCE_DIR}/tools/tickergen/ticker_texts.txt")
