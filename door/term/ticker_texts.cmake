# Included by door/CMakeLists.txt once veldrix_term exists: the ticker's
# texts are scrambled at build time and only the scrambled bytes are
# compiled into the door.
set(VELDRIX_TICKER_TEXTS ${CMAKE_SOURCE_DIR}/tools/tickergen/ticker_texts.txt)
set(VELDRIX_TICKER_SEED 0x5A4C5634)
set(ticker_generated ${CMAKE_CURRENT_BINARY_DIR}/generated/ticker_texts.cpp)
add_custom_command(
  OUTPUT ${ticker_generated}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND veldrix-tickergen ${VELDRIX_TICKER_TEXTS} ${VELDRIX_TICKER_SEED} ${ticker_generated}
  DEPENDS veldrix-tickergen ${VELDRIX_TICKER_TEXTS}
  COMMENT "Scrambling the ticker's texts"
  VERBATIM)
target_sources(veldrix_term PRIVATE ${ticker_generated})
