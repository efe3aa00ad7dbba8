include(GNUInstallDirs)
find_program(GZIP_TOOL gzip REQUIRED)

# Installs a hand-written man page (data/NAME.SECTION.in, which may name @PROJECT_VERSION@)
# compressed as Debian wants it: gzip -9n, so that the same page always gives the same bytes.
function(verdalune_install_man_page source)
  get_filename_component(template ${source} NAME)
  string(REGEX REPLACE "\\.in$" "" page ${template})
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${page})
  set(configured ${CMAKE_CURRENT_BINARY_DIR}/${page})
  configure_file(${source} ${configured} @ONLY)
  add_custom_command(OUTPUT ${configured}.gz
    COMMAND ${GZIP_TOOL} -9nkf ${configured}
    DEPENDS ${configured}
    COMMENT "Compressing the man page ${page}"
    VERBATIM)
  add_custom_target(man_${page} ALL DEPENDS ${configured}.gz)
  install(FILES ${configured}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
