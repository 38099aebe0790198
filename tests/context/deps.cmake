set(test_libraries veldrix_cfg_text)
