# Renders the DejaVu fonts through FreeType into the engine's bitmap fonts (".fnt" with a DDS
# texture) for content/fonts.
find_package(Freetype REQUIRED)
add_executable(font_baker ${CMAKE_CURRENT_LIST_DIR}/font_baker.cpp)
target_link_libraries(font_baker PRIVATE core Freetype::Freetype)

# The baked interface fonts drawn on the OpenGL drawing layer: descenders and underscores show
# below the letters.
if(QRV_TESTS AND NOT FUZZ)
  add_executable(baked_font_gl_test ${CMAKE_CURRENT_LIST_DIR}/tests/baked_font_gl_test.cpp)
  target_link_libraries(baked_font_gl_test PRIVATE core GTest::gtest)
  qrv_harness_options(baked_font_gl_test)
  add_dependencies(baked_font_gl_test font_content)
  add_test(NAME content_baked_fonts_gl COMMAND baked_font_gl_test ${QRV_GAME_DIR}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(content_baked_fonts_gl PROPERTIES LABELS content)
endif()
