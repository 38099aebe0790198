# The ticker tests compare the unscrambled texts with the texts the build
# scrambled.
set(test_definitions VELDRIX_TICKER_TEXTS="${CMAKE_SOURCE_DIR}/tools/tickergen/ticker_texts.txt")
