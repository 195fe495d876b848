# FLTK for the dialogs layer, as the imported target trekgen_fltk; used by the
# build and by the installed package alike.
#
# FLTK is linked by its libraries directly: the CMake package that the
# distribution ships names library paths that do not exist, and pulls in GL.
# Only the core and its forms layer are needed, with Xlib for the display probe.
# When something is missing, no target is made and the caller says so.
if(NOT TARGET trekgen_fltk)
  find_path(FLTK_INCLUDE_DIR FL/Fl.H)
  find_library(FLTK_BASE_LIBRARY fltk)
  find_library(FLTK_FORMS_LIBRARY fltk_forms)
  find_package(X11 QUIET)
  if(FLTK_INCLUDE_DIR AND FLTK_BASE_LIBRARY AND FLTK_FORMS_LIBRARY AND TARGET X11::X11)
    add_library(trekgen_fltk INTERFACE IMPORTED)
    set_target_properties(trekgen_fltk PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${FLTK_INCLUDE_DIR}"
      INTERFACE_LINK_LIBRARIES "${FLTK_FORMS_LIBRARY};${FLTK_BASE_LIBRARY};X11::X11")
  endif()
endif()
