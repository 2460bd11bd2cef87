# The man page and the bash completion are made from `verilune --help` when
# the program is built, so an option added to the program reaches both
# without editing either. The licence and the changelog go beside them in
# share/doc/verilune, where Debian keeps a package's.
find_program(VERILUNE_HELP2MAN help2man)
if(NOT VERILUNE_HELP2MAN)
  message(FATAL_ERROR "help2man not found: run `scripts/bootstrap package`, "
                      "or configure with -DVERILUNE_BUILD_DOCS=OFF")
endif()
find_program(VERILUNE_GZIP gzip REQUIRED)

set(VERILUNE_DOCS_DIR ${CMAKE_BINARY_DIR}/docs)
set(VERILUNE_MAN_PAGE ${VERILUNE_DOCS_DIR}/verilune.1.gz)
set(VERILUNE_BASH_COMPLETION ${VERILUNE_DOCS_DIR}/verilune.bash)
set(_packaging ${PROJECT_SOURCE_DIR}/packaging)

# gzip -n: no name or time stamp inside, so the same page compresses the same.
add_custom_command(OUTPUT ${VERILUNE_MAN_PAGE}
  COMMAND ${VERILUNE_HELP2MAN} --no-info --section=1 --source=Vantrel --include=${_packaging}/verilune.h2m
    --output=${VERILUNE_DOCS_DIR}/verilune.1 $<TARGET_FILE:verilune>
  COMMAND ${VERILUNE_GZIP} -9nf ${VERILUNE_DOCS_DIR}/verilune.1
  DEPENDS verilune ${_packaging}/verilune.h2m
  COMMENT "Making the man page from verilune --help"
  VERBATIM)

add_custom_command(OUTPUT ${VERILUNE_BASH_COMPLETION}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:verilune> -DTEMPLATE=${_packaging}/verilune.bash.in
    -DOUTPUT=${VERILUNE_BASH_COMPLETION} -P ${PROJECT_SOURCE_DIR}/cmake/MakeBashCompletion.cmake
  DEPENDS verilune ${_packaging}/verilune.bash.in ${PROJECT_SOURCE_DIR}/cmake/MakeBashCompletion.cmake
  COMMENT "Making the bash completion from verilune --help"
  VERBATIM)

set(_changelog ${VERILUNE_DOCS_DIR}/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${_packaging}/changelog ${VERILUNE_DOCS_DIR}/changelog
  COMMAND ${VERILUNE_GZIP} -9nf ${VERILUNE_DOCS_DIR}/changelog
  DEPENDS ${_packaging}/changelog
  VERBATIM)

add_custom_target(verilune_docs ALL DEPENDS ${VERILUNE_MAN_PAGE} ${VERILUNE_BASH_COMPLETION} ${_changelog})
add_dependencies(deliverables verilune_docs)

set(_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/verilune)
install(FILES ${VERILUNE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VERILUNE_BASH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME verilune)
install(FILES ${_packaging}/copyright ${_changelog} DESTINATION ${_doc_dir})
# The window's package carries its own, as every Debian package does.
if(VERILUNE_BUILD_HOST AND VERILUNE_GUI_MODULE)
  install(FILES ${_packaging}/copyright ${_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/verilune-gui
    COMPONENT window)
endif()
